// Finding anything: the 全文检索 window searches every book at once, lists
// every entry that holds all the query's terms, and opens the one chosen.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "text/text_match.h"

namespace soravel {

// A term of the query, folded, with the other names of its food.
struct FindTerm {
    std::string folded;
    std::vector<std::string> names;  // the term first
    bool pinyin = false;             // ASCII letters: also the pinyin of names
};

// The query split at spaces into terms; none for spaces only.
std::vector<FindTerm> parseQuery(const std::string& query);

struct FindResult {
    Book book;
    int record;
    std::string category;  // a clash pair's first food
    std::string name;      // a clash pair's second food
    int field;             // where the query matched: by priority, name first
    std::string snippet;   // around the first hit, the hits between 【 and 】
    bool otherReading;     // found only by a reading of its pinyin that is not customary
};

using BookChoice = std::array<bool, 5>;  // by Book

// Every entry of the chosen books holding every term, best first; by the
// index when it is ready, else by reading the books.
std::vector<FindResult> findEverywhere(const std::vector<FindTerm>& terms, const BookChoice& books);
// The same, always by reading the books: what the index must equal.
std::vector<FindResult> scanEverywhere(const std::vector<FindTerm>& terms, const BookChoice& books);

// The field's label in its book (原料, 营养成分, 食物一, …).
std::string fieldLabel(Book book, int field);
// Where the terms occur in a text; in a name or category also by pinyin.
std::vector<TextSpan> termHits(const std::vector<FindTerm>& terms, const std::string& text, bool shortField);

// --- the window ------------------------------------------------------------------

void findWindowCreated();
// The query box changed, Enter was pressed, or a book was ticked or not.
void runFind();
// Opens result `row` of the list; the main window's tree has the focus then.
void openFindResult(int row);
// Down or Page Down in the query box: on to the first result.
void enterFindResults();
// Esc: from the results back to the query box, else the window closes.
void escapeInFindWindow();
// 查找相关内容: the window with the main window's entry's name as the query.
void findRelatedContent();
// The index has been built or updated: the list is made again from it.
void searchIndexUpdated();
// The results the list shows, in its order.
const std::vector<FindResult>& findResults();
// The books the index holds, in sidebar order; the personal book is the user's.
void indexEveryBook();

// --- names as the reader types in the main window's query box --------------------

// The names that answer what was typed, by index: the same name, then names
// that start with it, hold it, or match by pinyin; no more than twenty.
std::vector<size_t> namesAnswering(const std::string& typed, const std::vector<std::string>& names);
void suggestNames();
// An offered name chosen (click, Enter or Tab in the list): its entry opens,
// or its category's item is selected.
void suggestionChosen(int index);
// Enter in the query box: 查询, unless the box holds the name just chosen,
// which opens instead (it is open already unless the reader looked elsewhere).
void queryEntered();

}  // namespace soravel
