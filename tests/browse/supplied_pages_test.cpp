// Every entry of the supplied books reads whole on its reading page: each
// field's text, each caution sentence of its body once more in the box at the
// top, and each link naming the food it leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "browse/browse.h"
#include "browse/page_html.h"
#include "forms/names.h"
#include "program_run.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

using namespace ui;
using Notes = std::vector<std::string>;

std::string withoutSpaces(const std::string& text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; });
    return out;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); !part.empty() && at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Notes what the page of the selected entry lacks.
void checkPage(const Panel& panel, const std::map<std::string, std::string>& foods, Notes& notes) {
    const std::string page = withoutSpaces(text(kMainWindow, kReadingPage));
    const std::string entry = text(kMainWindow, panel.box(2));
    for (int f = 1; f <= 6; ++f) {
        const std::string field = text(kMainWindow, panel.box(f));
        if (page.find(withoutSpaces(field)) == std::string::npos)
            notes.push_back(entry + ": " + panel.box(f) + " missing");
        // The category and the name are headings, not sentences.
        if (f <= 2) continue;
        for (const std::string& caution : cautionSentences(field)) {
            if (occurrences(page, withoutSpaces(caution)) < 2) notes.push_back(entry + ": not in the box: " + caution);
        }
    }
    std::vector<driver::PageLinkShown> links;
    std::string error;
    driver::pageLinks(kMainWindow, kReadingPage, links, error);
    for (const auto& link : links) {
        const auto food = foods.find(link.target);
        if (food != foods.end() && food->second != link.text)
            notes.push_back(entry + ": " + link.text + " leads to " + food->second);
    }
}

TEST(ReadingPage, EverySuppliedEntryReadsWholeOnItsPage) {
    testing::TestDirectory dir;
    std::string build = std::string(SORAVEL_DB_TOOL) + " build --out .";
    for (const char* book : {"data", "swsj", "slys", "xksj"})
        build.append(" ").append(SORAVEL_CONTENT_DIR).append("/").append(book).append(".toml");
    ASSERT_EQ(std::system((build + " >/dev/null").c_str()), 0);
    // Where a link to a food leads: the food's name, by its record.
    std::map<std::string, std::string> foods;
    const auto contents = readDatabaseFile("swsj");
    ASSERT_TRUE(contents);
    for (size_t r = 0; r < contents->records.size(); ++r)
        foods["entry:swsj/" + std::to_string(r + 1)] = contents->records[r][1];

    const testing::ProgramRun run = testing::runProgram([&](Notes& notes) {
        if (!testing::clickMenu(kViewMenu, kReadingLayoutItem)) return false;
        int entries = 0;
        for (Name book : {kGeneralBookButton, kFoodBookButton, kDishBookButton}) {
            if (!testing::click(book)) return false;
            const Panel& panel = book == kFoodBookButton ? kFoodPanel : kTherapyPanel;
            for (int item = 0; item < itemCount(kMainWindow, kCategoryTree); ++item) {
                if (isCategoryItem(item)) continue;
                if (!testing::select(item)) return false;
                checkPage(panel, foods, notes);
                ++entries;
            }
        }
        // Any shortfall is noted above; this says the walk reached the entries.
        if (entries < 1000) notes.push_back("only " + std::to_string(entries) + " entries");
        notes.resize(std::min<size_t>(notes.size(), 20));
        return true;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.notes, Notes{});
}

}  // namespace
}  // namespace soravel
