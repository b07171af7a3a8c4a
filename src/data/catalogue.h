// The catalogue of books: every fact about each database the program knows,
// written once. Everything else asks it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "store/record_store.h"

namespace soravel {

// The facts book comes last: it stands in no sidebar and no search.
enum class Book { General, Foods, Dishes, Personal, Clashes, Facts };

struct BookInfo {
    Book book;
    const char* alias;  // the database's name: its files are ALIAS.edb and ALIAS.edt
    Layout layout;
    bool readOnly;              // supplied with the program and never written
    const char* displayName;    // shown in the search bar and on the sidebar; empty for the clashes
    const char* settingsKey;    // its key in slxt.ini's count and date sections; empty for the personal book
    const char* sidebarButton;  // the picture button that shows it; empty for the clashes

    Access access() const { return readOnly ? Access::ReadOnly : Access::ReadWrite; }
    std::string recordFile() const { return std::string(alias) + ".edb"; }
    // The long-text file; the clashes and the facts have no long texts.
    std::string textFile() const { return std::string(alias) + ".edt"; }
    bool hasTextFile() const { return layout != Layout::Incompatibility && layout != Layout::Facts; }
};

// Every book the main window and the search go through, in sidebar order:
// general, foods, dishes, personal, then the clashes.
std::span<const BookInfo> books();
// The facts book: the foods' nutrients as numbers, built beside the supplied
// books from content/facts and read only by the nutrient windows.
const BookInfo& factsBook();
const BookInfo& bookInfo(Book book);
// Nothing for a name that is no alias of books().
const BookInfo* findBook(const std::string& alias);
// The files of the books that come with the program, the facts book among
// them: NAME.edb, and NAME.edt where the book has long texts.
std::vector<std::string> suppliedDatabaseFiles();

}  // namespace soravel
