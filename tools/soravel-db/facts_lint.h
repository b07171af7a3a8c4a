// The rules of the facts: the figures agree with the food book's prose, and
// every food has its figures.
#pragma once

#include <string>
#include <vector>

#include "data/content_source.h"
#include "data/facts.h"

namespace soravel {

// What is wrong, one line each: a figure of the 营养成分 prose that is not the
// number (nor the number rounded as the prose writes it, nor a range around
// it), a prose unit of the wrong kind for its nutrient, a food without energy,
// protein, fat and carbohydrate or the flag, a food that is not in the food
// book or a food of the book without facts.
std::vector<std::string> lintFacts(const FactsBook& facts, const ContentSource& foodBook,
                                   const std::string& factsFolder);

}  // namespace soravel
