// Every Mandarin reading of each Han character, from Unihan, generated at
// build time: toneless ASCII syllables, ü written both v and u. The customary
// readings (kMandarin's, then kHanyuPinlu's) come first.
#pragma once

#include <cstdint>
#include <span>

namespace soravel::pinyin_table {

struct HanReadings {
    std::uint32_t codePoint;
    std::uint32_t first;  // the first of its readings in readings()
    std::uint32_t count;
    std::uint32_t customary;  // how many of the first readings are customary
};

// Sorted by code point.
std::span<const HanReadings> characters();
// Numbers of syllables.
std::span<const std::uint16_t> readings();
std::span<const char* const> syllables();

}  // namespace soravel::pinyin_table
