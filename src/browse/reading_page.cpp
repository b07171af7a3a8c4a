// The page is made from the panel's texts, so that it shows what the panel
// would, and from the supplied books, read once: they never change while the
// program runs.
#include "browse/reading_page.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "browse/browse.h"
#include "browse/nutrient_chart.h"
#include "browse/page_html.h"
#include "browse/pending_edit.h"
#include "browse/recipe_estimate.h"
#include "data/catalogue.h"
#include "data/main_state.h"
#include "data/recipe_reader.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/chart.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

// The uses list stops at this many lines, and the general book is read before the dishes, so
// dishes can be left out entirely.
constexpr int kMostUses = 20;

struct Record {
    int number;
    std::vector<std::string> fields;
};

// The supplied books as the page links into them.
struct Library {
    std::vector<Record> general, foods, dishes, clashes;
    std::unique_ptr<NameLinker> linker;
};

std::vector<Record> recordsOf(Book book) {
    std::vector<Record> out;
    const auto contents = readDatabaseFile(bookInfo(book).alias);
    if (!contents) return out;
    int number = 0;
    // Records are numbered from 1 in file order, the numbers that entry: targets carry.
    for (const auto& fields : contents->records) out.push_back({++number, fields});
    return out;
}

std::string field(const Record& record, int number) {
    // Field numbers start at 1. A field past the end reads as empty, and number 0 wraps to a huge
    // index that also reads as empty.
    const auto at = static_cast<size_t>(number - 1);
    return at < record.fields.size() ? record.fields[at] : std::string();
}

std::string target(Book book, int record) {
    return std::string("entry:") + bookInfo(book).alias + "/" + std::to_string(record);
}

// Read for the data folder in use, again when another is.
const Library& library() {
    static std::unique_ptr<Library> books;
    static std::filesystem::path readIn;
    // Like factsInUse, the books are reread only when the working directory differs from the one
    // they were last read in.
    if (!books || readIn != std::filesystem::current_path()) {
        readIn = std::filesystem::current_path();
        auto l = std::make_unique<Library>();
        l->general = recordsOf(Book::General);
        l->foods = recordsOf(Book::Foods);
        l->dishes = recordsOf(Book::Dishes);
        l->clashes = recordsOf(Book::Clashes);
        std::vector<LinkedName> names;
        // A name of one letter would be linked inside longer words (糖 in 糖尿病).
        for (const Record& food : l->foods) {
            const std::string name = field(food, 2);
            // size() counts bytes, and one CJK letter is three bytes in UTF-8. So this drops
            // one-letter names and keeps two-letter ones (6 bytes), as well as ASCII names of four
            // or more characters.
            if (name.size() > 3) names.push_back({name, target(Book::Foods, food.number)});
        }
        l->linker = std::make_unique<NameLinker>(names);
        books = std::move(l);
    }
    return *books;
}

bool layoutOn = false;
// Set by panelChanged and by choosing a portion. refreshReadingPage rebuilds the page only while
// this is set, so a repeated refresh does no work.
bool stale = true;
std::function<ReadingLists()> readingLists;
// The household unit a food's chart is shown for; empty, or one the food
// lacks, for 100 g. Kept from food to food.
std::string chartUnit;
constexpr std::string_view kPortionTarget = "portion:";
constexpr std::string_view kCompareTarget = "compare:";
std::function<void(const std::string&)> openComparison;

// Where each link of the page shown leads, in page order: an entry, or a
// portion of the chart.
struct PortionChoice {
    std::string unit;
};
struct Comparison {
    std::string food;
};
using Destination = std::variant<std::pair<Book, int>, NamedEntry, PortionChoice, Comparison>;
// The entry at index i belongs to the i-th link of the page last shown on screen;
// followReadingLink looks it up by link number.
std::vector<Destination> destinations;

std::string caption(Name label) {
    std::string text = soravel::text(kMainWindow, label);
    // Strips a trailing full-width colon and then an ASCII colon, so "名称：" gives "名称".
    for (const std::string colon : {"：", ":"}) {
        if (text.ends_with(colon)) text.resize(text.size() - colon.size());
    }
    return text;
}

std::string entryTarget(const NamedEntry& entry) {
    // Name-based targets take the form entry:ALIAS/CATEGORY/NAME. composePage resolves them
    // through namedTargets before trying to parse a record number.
    return std::string("entry:") + bookInfo(entry.book).alias + "/" + entry.category + "/" + entry.name;
}

void addEntries(PageList& list, const std::vector<NamedEntry>& entries,
                std::map<std::string, NamedEntry>& namedTargets) {
    for (const NamedEntry& entry : entries) {
        const std::string to = entryTarget(entry);
        list.lines.push_back({entry.name + "（" + bookInfo(entry.book).displayName + "）", to});
        // An entry listed in both favourites and recent shares one key, so the map keeps the last
        // one written.
        namedTargets[to] = entry;
    }
}

// With no entry shown: what the books hold, how to find an entry, the
// favourites and the entries read last.
PageContent startPage(std::map<std::string, NamedEntry>& namedTargets) {
    const Library& books = library();
    auto count = [](const std::vector<Record>& records) {
        return std::to_string(
            std::count_if(records.begin(), records.end(), [](const Record& r) { return !field(r, 2).empty(); }));
    };
    PageContent content;
    content.title = "欢迎使用 Soravel";
    content.fields = {
        {"书中有什么", std::string(bookInfo(Book::General).displayName) + "：" + count(books.general) +
                           " 条食疗方。\n" + bookInfo(Book::Foods).displayName + "：" + count(books.foods) +
                           " 种食物的营养与食疗。\n" + bookInfo(Book::Dishes).displayName + "：" + count(books.dishes) +
                           " 道药膳。\n" + bookInfo(Book::Personal).displayName +
                           "：您自己记下的食疗方，可以添加、编辑和整理。"},
        {"怎样查找",
         "在左边的目录中点选一条，这里就显示它的全文。\n按 Ctrl+F "
         "打开全文检索，输入名称、原料或功效中的字词即可查找。\n"
         "按 Ctrl+T 在阅读版式和分栏显示之间切换。"}};
    // If no source was set through setReadingListsSource, the start page has no lists.
    if (readingLists) {
        const ReadingLists lists = readingLists();
        PageList favourites{"我的收藏", {}}, recent{"最近阅读", {}};
        addEntries(favourites, lists.favourites, namedTargets);
        addEntries(recent, lists.recent, namedTargets);
        content.lists = {favourites, recent};
    }
    return content;
}

// A food's clashes and the remedies and dishes that use it.
void addFoodLists(PageContent& content, const std::string& food) {
    const Library& books = library();
    PageList clashes{"食物相克", {}}, uses{"用到它的食疗方和药膳", {}};
    for (const Record& clash : books.clashes) {
        const std::string first = field(clash, 1), second = field(clash, 2);
        // A clash matches when the food equals either of its first two fields in full.
        if (first != food && second != food) continue;
        clashes.lines.push_back(
            {first + " 与 " + second + "：" + field(clash, 3), target(Book::Clashes, clash.number)});
    }
    for (Book book : {Book::General, Book::Dishes}) {
        for (const Record& r : book == Book::General ? books.general : books.dishes) {
            if (static_cast<int>(uses.lines.size()) >= kMostUses) break;
            // Field 3 is searched as a substring, so the food's name inside a longer word also
            // counts as a use.
            if (field(r, 2).empty() || field(r, 3).find(food) == std::string::npos) continue;
            uses.lines.push_back({field(r, 2) + "（" + bookInfo(book).displayName + "）", target(book, r.number)});
        }
    }
    content.lists = {clashes, uses};
}

// The food's chart in the portion chosen, and its bars. Printed, the page
// shows the figures as the table alone.
std::vector<ChartBar> addFoodChart(PageContent& content, const std::string& food, bool onScreen) {
    const FactsBook& facts = factsInUse();
    const FoodFacts* found = facts.food(food);
    if (!found || found->notTabulated) return {};
    const Portion shown = portionOf(*found, chartUnit);
    std::vector<ChartBar> bars = nutrientBars(*found, facts, shown.grams);
    if (bars.empty()) return bars;
    PageChart chart{"营养图",
                    {},
                    onScreen ? kPageChartImage : "",
                    figureTable(bars, shown.caption),
                    {"与其他食物比较", std::string(kCompareTarget) + found->name}};
    // Every portion except the shown one links to portion:UNIT. The shown one has an empty target,
    // so writeChart writes it in bold.
    for (const Portion& portion : portions(*found)) {
        chart.portions.push_back(
            {portion.caption, portion.unit == shown.unit ? "" : std::string(kPortionTarget) + portion.unit});
    }
    content.chart = std::move(chart);
    return bars;
}

struct ComposedPage {
    Page page;
    std::vector<Destination> destinations;
    std::vector<ChartBar> chart;
};

ComposedPage composePage(bool onScreen) {
    std::map<std::string, NamedEntry> namedTargets;
    std::vector<ChartBar> chart;
    const Panel& panel = shownPanel();
    const std::string name = soravel::text(kMainWindow, panel.box(2));
    PageContent content;
    // The start page appears only when no record is shown and the name box is empty, so a new
    // unsaved entry that has a name gets an entry page.
    if (!mainState().shownRecord && name.empty()) {
        content = startPage(namedTargets);
    } else {
        content.title = name;
        content.linker = library().linker.get();
        if (mainState().book == Book::Foods) content.self = target(Book::Foods, mainState().shownRecord);
        // Field 2 is the name and has already become the title, so only the other five are added
        // as fields.
        for (int f : {1, 3, 4, 5, 6}) {
            // The food names in 原料, or in a food's 营养成分, lead to the foods.
            content.fields.push_back(
                {caption(panel.labels[static_cast<size_t>(f - 1)]), soravel::text(kMainWindow, panel.box(f)), f == 3});
        }
        if (mainState().book == Book::Foods) {
            addFoodLists(content, name);
            chart = addFoodChart(content, name, onScreen);
        } else {
            const FactsBook& facts = factsInUse();
            const std::string ingredients = soravel::text(kMainWindow, panel.box(3));
            // Entries from other books get a nutrient estimate of their ingredients instead. It is
            // skipped when the box is empty or the facts book read as empty.
            if (!ingredients.empty() && !facts.foods.empty())
                content.lists.push_back(estimateList(estimateRecipe(readIngredients(ingredients, facts), facts)));
        }
    }
    ComposedPage composed{buildPage(content), {}, std::move(chart)};
    for (const PageLink& link : composed.page.links) {
        // Links are classified in page order, so each destination stays at its link's index. Named
        // entries are checked before the record-number parse because their targets also begin with
        // entry:.
        if (link.target.starts_with(kPortionTarget)) {
            composed.destinations.emplace_back(PortionChoice{link.target.substr(kPortionTarget.size())});
            continue;
        }
        if (link.target.starts_with(kCompareTarget)) {
            composed.destinations.emplace_back(Comparison{link.target.substr(kCompareTarget.size())});
            continue;
        }
        if (const auto named = namedTargets.find(link.target); named != namedTargets.end()) {
            composed.destinations.emplace_back(named->second);
            continue;
        }
        // entry:ALIAS/RECORD
        const auto slash = link.target.rfind('/');
        // Skips the 6 bytes of "entry:" to get the alias; an unknown alias falls back to the
        // general book. For example, entry:ALIAS/12 gives record 12.
        const BookInfo* book = findBook(link.target.substr(6, slash - 6));
        composed.destinations.emplace_back(
            std::pair{book ? book->book : Book::General, std::stoi(link.target.substr(slash + 1))});
    }
    return composed;
}

bool pageShown() {
    // The page stays hidden from the start of an edit until it ends, even before anything has
    // changed.
    return layoutOn && !isEditBegun();
}

}  // namespace

void setReadingLayout(bool on) {
    layoutOn = on;
    setMenuChecked(kMainWindow, kViewMenu, kReadingLayoutItem, on);
    placeReadingPage();
}

bool readingLayout() {
    return layoutOn;
}

void placeReadingPage() {
    const bool page = pageShown();
    setVisible(kMainWindow, kFoodGroup, !page);
    setVisible(kMainWindow, kReadingPage, page);
    // Showing the page triggers a refresh, which does nothing unless stale is set.
    if (page) refreshReadingPage();
}

void panelChanged() {
    stale = true;
}

void refreshReadingPage() {
    if (!stale || !pageShown()) return;
    stale = false;
    ComposedPage composed = composePage(true);
    setPageHtml(kMainWindow, kReadingPage, composed.page.html);
    setPageChart(kMainWindow, kReadingPage, std::move(composed.chart));
    destinations = std::move(composed.destinations);
}

void followReadingLink(int link) {
    if (link < 0 || link >= static_cast<int>(destinations.size())) return;
    // Copied because the portion branch rebuilds the page, which replaces destinations.
    const Destination to = destinations[static_cast<size_t>(link)];
    if (const auto* record = std::get_if<std::pair<Book, int>>(&to)) {
        showEntryInMainWindow(record->first, record->second);
    } else if (const auto* portion = std::get_if<PortionChoice>(&to)) {
        chartUnit = portion->unit;
        // Forces a rebuild even though the panel did not change.
        stale = true;
        refreshReadingPage();
    } else if (const auto* comparison = std::get_if<Comparison>(&to)) {
        if (openComparison) openComparison(comparison->food);
    } else {
        showEntryInMainWindow(std::get<NamedEntry>(to));
    }
}

std::string readingPageHtml() {
    // Composed for printing, so the chart appears as its table only. It uses the current chartUnit
    // and leaves stale and destinations unchanged.
    return composePage(false).page.html;
}

void setReadingListsSource(std::function<ReadingLists()> source) {
    readingLists = std::move(source);
}

void setComparisonOpener(std::function<void(const std::string& food)> opener) {
    openComparison = std::move(opener);
}

}  // namespace soravel
