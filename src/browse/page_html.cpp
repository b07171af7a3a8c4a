/*
 * Turns a PageContent into one HTML page plus the list of its links. buildPage writes the title,
 * then a highlighted box of caution sentences gathered from every field, then each field's
 * non-blank lines as paragraphs, then the chart and the lists. Book text goes through Writer,
 * which escapes it and records each link in Page::links in the order it is written. NameLinker
 * groups food names by their first UTF-8 letter, so linkedText can find the longest name at each
 * position.
 */
#include "browse/page_html.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace soravel {

namespace {

constexpr std::array<std::string_view, 16> kCautionWords = {"糖尿病", "孕妇", "孕期",   "哺乳", "婴儿", "幼儿",
                                                            "儿童",   "小儿", "华法林", "抗凝", "肾病", "过敏",
                                                            "就医",   "就诊", "医生",   "急诊"};
// The full-width marks are three bytes each in UTF-8, so matching compares whole byte sequences.
constexpr std::array<std::string_view, 6> kSentenceEnds = {"。", "！", "？", "；", "!", "?"};

size_t letterLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The length comes from the lead byte. A stray continuation byte counts as 1, so a walk always
    // advances, and the result is clipped to the bytes left at the end of the text.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

// Escapes the four characters that could open markup or end a double-quoted attribute, which is
// how every attribute here is written.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= bound reads a last line that has no newline. A \r\n pair leaves an empty segment
    // between the two characters, and trimming drops it.
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (std::string line = trimmed(std::string_view(text).substr(start, end - start)); !line.empty())
            out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

class Writer {
public:
    explicit Writer(Page& page) : page_(page) {}
    void raw(std::string_view html) { page_.html += html; }
    void text(std::string_view text) { appendEscaped(page_.html, text); }
    void link(const std::string& text, const std::string& target) {
        raw("<a href=\"");
        this->text(target);
        raw("\">");
        this->text(text);
        raw("</a>");
        // composePage pairs each entry of links with a destination by position, so links must be
        // recorded in the same order the HTML shows them.
        page_.links.push_back({text, target});
    }
    // A line with the names of foods as links.
    void linkedText(const std::string& line, const NameLinker* linker, const std::string& self) {
        // Plain text since the last link is held back from plainFrom and escaped only when a link
        // or the end of the line is reached.
        size_t plainFrom = 0;
        for (size_t at = 0; at < line.size();) {
            const LinkedName* name = linker ? linker->nameAt(line, at) : nullptr;
            if (!name) {
                // Advancing a whole letter at a time means a name is never matched from the middle
                // of a character.
                at += letterLength(line, at);
                continue;
            }
            // The entry's own name is no link, nor is a shorter name inside it.
            if (name->target == self) {
                at += name->name.size();
                continue;
            }
            text(std::string_view(line).substr(plainFrom, at - plainFrom));
            link(name->name, name->target);
            at += name->name.size();
            plainFrom = at;
        }
        text(std::string_view(line).substr(plainFrom));
    }

private:
    Page& page_;
};

void writeChart(Writer& out, const PageChart& chart) {
    out.raw("<h2>");
    out.text(chart.heading);
    out.raw("</h2>\n<p>份量：");
    for (size_t i = 0; i < chart.portions.size(); ++i) {
        if (i > 0) out.raw("　");
        const PageLine& portion = chart.portions[i];
        // The portion without a target is the one currently shown, so it is written in bold
        // instead of as a link.
        if (portion.target.empty()) {
            out.raw("<b>");
            out.text(portion.text);
            out.raw("</b>");
        } else {
            out.link(portion.text, portion.target);
        }
    }
    out.raw("</p>\n");
    if (!chart.image.empty()) {
        out.raw("<p><img src=\"");
        out.text(chart.image);
        out.raw("\" alt=\"营养图\"></p>\n");
    }
    out.raw("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">");
    for (size_t row = 0; row < chart.table.size(); ++row) {
        out.raw("<tr>");
        for (const std::string& cell : chart.table[row]) {
            // Row 0 is written as header cells, matching the caption row that figureTable puts
            // first.
            out.raw(row == 0 ? "<th>" : "<td>");
            out.text(cell);
            out.raw(row == 0 ? "</th>" : "</td>");
        }
        out.raw("</tr>");
    }
    out.raw("</table>\n");
    if (!chart.more.target.empty()) {
        out.raw("<p>");
        out.link(chart.more.text, chart.more.target);
        out.raw("</p>\n");
    }
}

}  // namespace

NameLinker::NameLinker(const std::vector<LinkedName>& names) {
    for (const LinkedName& name : names) {
        if (name.name.empty()) continue;
        // Empty names are skipped because they would match at every position.
        byFirstLetter_[name.name.substr(0, letterLength(name.name, 0))].push_back(name);
    }
    for (auto& [letter, list] : byFirstLetter_) {
        // Sorting longest first makes nameAt's first prefix match the longest one. The stable sort
        // keeps input order among names of equal byte length.
        std::stable_sort(list.begin(), list.end(),
                         [](const LinkedName& a, const LinkedName& b) { return a.name.size() > b.name.size(); });
    }
}

const LinkedName* NameLinker::nameAt(const std::string& text, size_t at) const {
    const auto found = byFirstLetter_.find(text.substr(at, letterLength(text, at)));
    if (found == byFirstLetter_.end()) return nullptr;
    for (const LinkedName& name : found->second) {
        // When a name runs past the end of the text, compare sees only the bytes that remain, so
        // it does not match.
        if (text.compare(at, name.name.size(), name.name) == 0) return &name;
    }
    return nullptr;
}

std::vector<std::string> cautionSentences(const std::string& text) {
    std::vector<std::string> found;
    auto consider = [&](std::string_view sentence) {
        std::string s = trimmed(sentence);
        const bool caution = std::any_of(kCautionWords.begin(), kCautionWords.end(),
                                         [&](std::string_view word) { return s.find(word) != std::string::npos; });
        if (caution && std::find(found.begin(), found.end(), s) == found.end()) found.push_back(std::move(s));
    };
    for (const std::string& line : lines(text)) {
        size_t start = 0;
        // Stepping by letter keeps the search for sentence ends aligned to the start of each
        // character.
        for (size_t at = 0; at < line.size(); at += letterLength(line, at)) {
            for (std::string_view end : kSentenceEnds) {
                if (line.compare(at, end.size(), end) != 0) continue;
                // The end mark stays with its sentence: "A。B" gives "A。" here and "B" from the
                // remainder.
                consider(std::string_view(line).substr(start, at + end.size() - start));
                start = at + end.size();
                break;
            }
        }
        // The text after the last mark, or a whole line with no mark, counts as one more sentence.
        // An empty sentence has no caution word and is dropped.
        consider(std::string_view(line).substr(start));
    }
    return found;
}

Page buildPage(const PageContent& content) {
    Page page;
    Writer out(page);
    out.raw("<html><body><h1>");
    out.text(content.title);
    out.raw("</h1>\n");
    std::vector<std::string> cautions;
    for (const PageField& field : content.fields) {
        // Cautions are merged in field order, and a sentence already gathered from an earlier
        // field is not repeated.
        for (std::string& sentence : cautionSentences(field.text)) {
            if (std::find(cautions.begin(), cautions.end(), sentence) == cautions.end())
                cautions.push_back(std::move(sentence));
        }
    }
    if (!cautions.empty()) {
        out.raw(
            "<table width=\"100%\" cellpadding=\"8\" bgcolor=\"#fdf0c8\" border=\"1\" cellspacing=\"0\">"
            "<tr><td><h3>注意</h3>");
        for (const std::string& sentence : cautions) {
            out.raw("<p>");
            out.text(sentence);
            out.raw("</p>");
        }
        out.raw("</td></tr></table>\n");
    }
    for (const PageField& field : content.fields) {
        const std::vector<std::string> paragraphs = lines(field.text);
        // A field that holds only blank lines gets no heading.
        if (paragraphs.empty()) continue;
        out.raw("<h2>");
        out.text(field.heading);
        out.raw("</h2>\n");
        for (const std::string& paragraph : paragraphs) {
            out.raw("<p>");
            // Fields without linksNames get a null linker and are written as plain escaped text.
            out.linkedText(paragraph, field.linksNames ? content.linker : nullptr, content.self);
            out.raw("</p>\n");
        }
    }
    if (content.chart) writeChart(out, *content.chart);
    for (const PageList& list : content.lists) {
        if (list.lines.empty()) continue;
        out.raw("<h2>");
        out.text(list.heading);
        out.raw("</h2>\n");
        for (const PageLine& line : list.lines) {
            out.raw("<p>");
            if (line.target.empty()) {
                out.text(line.text);
            } else {
                out.link(line.text, line.target);
            }
            out.raw("</p>\n");
        }
    }
    out.raw("</body></html>");
    return page;
}

}  // namespace soravel
