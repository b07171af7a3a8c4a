// An entry as one page of HTML for reading and printing: the name as a
// heading, each field under its own, the cautions gathered at the top, and
// the names of foods linked to their entries. Plain text in, HTML out: every
// text of the books is escaped.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace soravel {

// A name the page links wherever a linking field names it, and where the link leads.
struct LinkedName {
    std::string name;
    std::string target;
};

// Finds linked names in a text, the longest first where names overlap.
class NameLinker {
public:
    explicit NameLinker(const std::vector<LinkedName>& names);
    // The longest name that starts at `at` in `text`, if any.
    const LinkedName* nameAt(const std::string& text, size_t at) const;

private:
    // By their first letter, longest first.
    std::unordered_map<std::string, std::vector<LinkedName>> byFirstLetter_;
};

struct PageField {
    std::string heading;
    std::string text;
    bool linksNames = false;  // the food names it holds become links
};

// A line of a list under the fields; a link when it has a target.
struct PageLine {
    std::string text;
    std::string target;
};

struct PageList {
    std::string heading;
    std::vector<PageLine> lines;
};

// A food's figures under its fields: the portions to choose, the chart as an
// image, and the same figures as a table for readers who cannot see the chart.
struct PageChart {
    std::string heading;
    std::vector<PageLine> portions;               // the one shown has no target
    std::string image;                            // the chart's image address
    std::vector<std::vector<std::string>> table;  // a caption row, then the figures
    PageLine more;                                // a link below the table
};

struct PageContent {
    std::string title;
    std::vector<PageField> fields;
    std::vector<PageList> lists;
    const NameLinker* linker = nullptr;
    std::string self;                // the page's own entry, which it does not link to
    std::optional<PageChart> chart;  // shown between the fields and the lists
};

struct PageLink {
    std::string text;
    std::string target;
};

struct Page {
    std::string html;
    std::vector<PageLink> links;  // in the order the page shows them
};

Page buildPage(const PageContent& content);

// The sentences of a text that a reader must not miss: those naming an
// illness, a group of readers or a medicine the remedy may not suit, or a
// doctor.
std::vector<std::string> cautionSentences(const std::string& text);

}  // namespace soravel
