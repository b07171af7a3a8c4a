/*
 * Holds the books as constant tables: the five listed books, in the Book enum's order, and the
 * separate facts book. It offers lookups by enum value and by alias. bookInfo can index kBooks by
 * the enum's value because the array's order matches General through Clashes, 0 to 4.
 */
#include "data/catalogue.h"

#include <algorithm>
#include <array>

#include "forms/names.h"

namespace soravel {

namespace {

constexpr std::array<BookInfo, 5> kBooks{{
    {Book::General, "data", Layout::Therapy, true, "家庭食疗数据库", "slsj", ui::kGeneralBookButton},
    {Book::Foods, "swsj", Layout::Food, true, "家庭食疗食物", "swsj", ui::kFoodBookButton},
    {Book::Dishes, "slys", Layout::Therapy, true, "家庭食疗药膳", "yssj", ui::kDishBookButton},
    {Book::Personal, "wdsj", Layout::Therapy, false, "我的家庭食疗", "", ui::kPersonalBookButton},
    {Book::Clashes, "xksj", Layout::Incompatibility, true, "", "xksj", ""},
}};

constexpr BookInfo kFactsBook{Book::Facts, "yysj", Layout::Facts, true, "食物营养数据", "", ""};

}  // namespace

std::span<const BookInfo> books() {
    return kBooks;
}

const BookInfo& factsBook() {
    return kFactsBook;
}

const BookInfo& bookInfo(Book book) {
    return book == Book::Facts ? kFactsBook : kBooks[static_cast<size_t>(book)];
}

// Searches only the five listed books, so the facts book's alias yields null.
const BookInfo* findBook(const std::string& alias) {
    auto it = std::find_if(kBooks.begin(), kBooks.end(), [&](const BookInfo& b) { return alias == b.alias; });
    return it == kBooks.end() ? nullptr : &*it;
}

// Only read-only books are supplied, so the personal book is skipped. The clashes give only
// xksj.edb because their layout has no text file, and the facts book adds yysj.edb last.
std::vector<std::string> suppliedDatabaseFiles() {
    std::vector<std::string> files;
    const auto add = [&](const BookInfo& book) {
        files.push_back(book.recordFile());
        if (book.hasTextFile()) files.push_back(book.textFile());
    };
    for (const BookInfo& book : kBooks) {
        if (book.readOnly) add(book);
    }
    add(kFactsBook);
    return files;
}

}  // namespace soravel
