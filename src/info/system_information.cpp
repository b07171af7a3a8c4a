#include <cstdint>
#include <string>

#include "data/catalogue.h"
#include "forms/names.h"
#include "info/info.h"
#include "store/files.h"
#include "text/ini_file.h"
#include "toolkit/toolkit.h"

namespace soravel {

std::string databaseSizeText() {
    std::uint64_t bytes = 0;
    for (const BookInfo& book : books()) {
        if (!book.readOnly) continue;
        if (book.hasTextFile()) bytes += fileSize(book.textFile());
        bytes += fileSize(book.recordFile());
    }
    return std::to_string(bytes / 1024) + "KB";
}

namespace {

// The value labels of the counts and dates, with the book each shows.
struct BookValues {
    Book book;
    ui::Name count;  // empty: the book's entries are not counted
    ui::Name date;
};
constexpr BookValues kBookValues[] = {
    {Book::General, ui::kGeneralCountValue, ui::kGeneralDateValue},
    {Book::Foods, ui::kFoodCountValue, ui::kFoodDateValue},
    {Book::Dishes, ui::kDishCountValue, ui::kDishDateValue},
    {Book::Clashes, "", ui::kClashDateValue},
};

}  // namespace

void showSystemInformation() {
    // Both the test and the reads use the file in the current directory,
    // beside the databases it describes.
    const std::string settings = "slxt.ini";
    if (!fileExists(settings)) {
        messageBox("读取系统文件错误，请检查是否有xt.xt文件存在或被修改。有什么问题请于作者联系！", MessageKind::Plain);
        return;
    }
    std::string version = "V";
    setText(ui::kInformationWindow, ui::kVersionValue, version.append(readIniItem(settings, "zxbb", "rjbb")));
    for (const BookValues& values : kBookValues) {
        const char* key = bookInfo(values.book).settingsKey;
        if (*values.count) setText(ui::kInformationWindow, values.count, readIniItem(settings, "sjkdx", key));
    }
    for (const BookValues& values : kBookValues) {
        const char* key = bookInfo(values.book).settingsKey;
        setText(ui::kInformationWindow, values.date, readIniItem(settings, "cjsj", key));
    }
    setText(ui::kInformationWindow, ui::kDatabaseSizeValue, databaseSizeText());
}

}  // namespace soravel
