// 导出 PDF… writes the reading page: the PDF's text, as poppler's pdftotext
// reads it, is the page's, whitespace aside, for an entry with cautions and
// links, a food with its lists, and the start page.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "driver_lines.h"
#include "driver_process.h"
#include "fixtures.h"
#include "forms/names.h"
#include "test_directory.h"

namespace soravel {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
}

// The text without its whitespace, from the driver's quoted line `text "…"`.
std::string pageText(const std::string& line) {
    std::string out;
    for (size_t i = std::string("text \"").size(); i + 1 < line.size(); ++i) {
        if (line[i] == '\\') {
            const char escaped = line[++i];
            if (escaped == '"' || escaped == '\\') out += escaped;
        } else if (!isSpace(line[i])) {
            out += line[i];
        }
    }
    return out;
}

// The PDF's font draws some ideographs with the glyph of their radical, and
// pdftotext names the radical: 生 comes back as ⽣ (a Kangxi radical, which
// NFKC folds, as it folds wide punctuation on both sides) and 食 as ⻝ (a
// supplement radical, which it does not).
std::string ideographs(const std::string& text) {
    QString folded = QString::fromStdString(text).normalized(QString::NormalizationForm_KC);
    folded.replace(QChar(0x2EDD), QChar(0x98DF));
    return folded.toStdString();
}

// The text of each page without its number at the foot, nor whitespace.
std::string pdfText(const std::string& file) {
    std::string all;
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(("pdftotext -enc UTF-8 " + file + " -").c_str(), "r"), pclose);
    if (!pipe) return all;
    std::array<char, 4096> buffer;
    while (const size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) all.append(buffer.data(), read);
    std::string out;
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = std::min(all.find('\f', start), all.size());
        std::string page = all.substr(start, end - start);
        while (!page.empty() && isSpace(page.back())) page.pop_back();
        while (!page.empty() && std::isdigit(static_cast<unsigned char>(page.back()))) page.pop_back();
        for (char c : page) {
            if (!isSpace(c)) out += c;
        }
        start = end + 1;
    }
    return ideographs(out);
}

TEST(ReadingPagePdf, HoldsThePageText) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    testing::TestDirectory dir;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    ASSERT_TRUE(testing::buildFixtures({"data-page", "swsj-page", "slys-page", "xksj"}));
    testing::DriverProcess program;
    ASSERT_TRUE(program.started());
    program.run(testing::line::menu(ui::kViewMenu, ui::kReadingLayoutItem));
    const std::string page = std::string("text main ") + ui::kReadingPage;
    // 柿饼汤 in the general book, 生姜 in the foods, then nothing selected.
    for (const auto& [book, item] : {std::pair{ui::kGeneralBookButton, 4}, std::pair{ui::kFoodBookButton, 1},
                                     std::pair{ui::kFoodBookButton, -1}}) {
        SCOPED_TRACE(std::string(book) + " " + std::to_string(item));
        program.run(testing::line::click(book));
        program.run(testing::line::select(item));
        const auto shown = program.run(page);
        ASSERT_EQ(shown.size(), 1u);
        const std::string file = (dir.path() / "page.pdf").string();
        program.run("pdf main " + file);
        EXPECT_EQ(pdfText(file), ideographs(pageText(shown[0])));
    }
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace soravel
