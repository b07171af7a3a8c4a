/*
 * Full-text search over the books' records. parseQuery folds a query and splits it into terms,
 * each with its other names and whether it may be read as pinyin. findEverywhere first asks the
 * search index for candidate entries: name matches, plus pinyin matches on name or category,
 * intersected across terms. When the index is not ready or cannot answer, it reads every chosen
 * book instead. Either way each entry passes through consider, which needs every term found in
 * some field, picks the best field and builds a marked snippet; sortResults then orders the
 * results the same way for both paths.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "data/layouts.h"
#include "find/find.h"
#include "find/other_names.h"
#include "index/search_index.h"
#include "store/record_store.h"

namespace soravel {

namespace {

// Size of the per-entry fold cache; fields are numbered from 1, so only fields 1 to 6 can be
// folded.
constexpr int kFieldCount = 6;
// Fields by how well a hit there answers the query: name, category, the
// ingredients or nutrients, then the rest.
constexpr int kFieldOrder[] = {2, 1, 3, 4, 5, 6};

// Sort rank of a field: 2 gives 0, 1 gives 1, 3 gives 2, and 4, 5 and 6 all give 3, so the last
// three fields tie.
int fieldRank(int field) {
    return field <= 3 ? (field == 2 ? 0 : field == 1 ? 1 : 2) : 3;
}

// Fields 1 and 2 are the short ones. Only there does holds try pinyin, and only there does
// termHits pass the short-field flag on.
bool isShortField(int field) {
    return field <= 2;
}

// How a field holds a term: not, by a reading of its pinyin that is not
// customary only, or as a reader would expect (the text itself, or pinyin by
// customary readings).
enum class Hit { None, OtherReading, Customary };

// An entry's fields, folded once each as a term first needs them.
class FoldedEntry {
public:
    // Keeps a reference to the caller's fields, so the vector must outlive this object; each field
    // is folded only when a term first asks for it.
    explicit FoldedEntry(const std::vector<std::string>& fields) : fields_(fields) {}

    // A plain substring hit of any of the term's names counts as customary. Failing that, a pinyin
    // term in a short field is tried with customary readings first and then with every reading, so
    // OtherReading means only an uncustomary reading fits.
    Hit holds(const FindTerm& term, int field) {
        const std::string& folded = at(field);
        for (const std::string& name : term.names) {
            if (folded.find(name) != std::string::npos) return Hit::Customary;
        }
        if (!term.pinyin || !isShortField(field)) return Hit::None;
        if (pinyinMatches(term.folded, folded, Readings::Customary)) return Hit::Customary;
        return pinyinMatches(term.folded, folded, Readings::Every) ? Hit::OtherReading : Hit::None;
    }

private:
    // Takes a 1-based field; the caller must keep it between 1 and both fields_.size() and
    // kFieldCount, since neither index is checked here.
    const std::string& at(int field) {
        auto& slot = folded_[static_cast<size_t>(field - 1)];
        if (!slot) slot = foldForSearch(fields_[static_cast<size_t>(field - 1)]);
        return *slot;
    }
    const std::vector<std::string>& fields_;
    // Empty optionals until at() fills them, so a field no term reaches is never folded.
    std::array<std::optional<std::string>, kFieldCount> folded_;
};

struct Match {
    int field = 0;              // the best field where a term is found; 0 for no match
    bool otherReading = false;  // some term is found only by a reading that is not customary
};

// Where the terms are found when every term is found somewhere.
Match matchingField(const std::vector<FindTerm>& terms, const std::vector<std::string>& fields) {
    // Each term takes the first field in kFieldOrder that holds it. Across terms the lowest rank
    // wins, with ties going to the lower field number. For example, terms found in fields 5 and 4
    // (both rank 3) give 4, and terms in 4 and 2 give 2. An uncustomary hit in field 2 stops the
    // search before field 1 is tried, so it sets otherReading even if field 1 would match
    // customarily.
    FoldedEntry entry(fields);
    int best = 0;
    bool otherReading = false;
    for (const FindTerm& term : terms) {
        int found = 0;
        for (int field : kFieldOrder) {
            // Records shorter than the layout simply lack the later fields.
            if (field > static_cast<int>(fields.size())) continue;
            if (const Hit hit = entry.holds(term, field); hit != Hit::None) {
                found = field;
                otherReading = otherReading || hit == Hit::OtherReading;
                break;
            }
        }
        // One unfound term rejects the entry; an empty term list also ends with field 0, which is
        // no match.
        if (!found) return {};
        if (!best || fieldRank(found) < fieldRank(best) || (fieldRank(found) == fieldRank(best) && found < best)) {
            best = found;
        }
    }
    return {best, otherReading};
}

// UTF-8 continuation bytes have the top bits 10. Any position at or past the end counts as a
// start, so the forward loop stops there.
bool startsCharacter(const std::string& text, size_t at) {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// Moves by whole UTF-8 characters and is clamped to 0 and text.size(). For "a中b" (bytes a, three
// bytes, b), moving 2 from 0 gives 1 and then 4.
size_t moveCharacters(const std::string& text, size_t at, int count) {
    for (; count > 0 && at < text.size(); --count) {
        do ++at;
        while (!startsCharacter(text, at));
    }
    for (; count < 0 && at > 0; ++count) {
        do --at;
        while (at > 0 && !startsCharacter(text, at));
    }
    return at;
}

// Up to about forty characters of the field around its first hit, the hits
// marked; lines are joined.
std::string snippetOf(const std::vector<FindTerm>& terms, const std::string& text, int field) {
    // The window opens 10 characters before the first hit and spans 40 characters in all, so it
    // reaches about 30 past the hit's start.
    constexpr int kBefore = 10, kLength = 40;
    std::vector<TextSpan> hits = termHits(terms, text, isShortField(field));
    // With no hits the snippet is simply the field's first 40 characters.
    const size_t first = hits.empty() ? 0 : hits.front().begin;
    const size_t from = moveCharacters(text, first, -kBefore);
    const size_t to = moveCharacters(text, from, kLength);
    std::string out = from > 0 ? "…" : "";
    size_t at = from;
    for (const TextSpan& hit : hits) {
        // Each hit is clipped to what is still unwritten and to the window end; a hit wholly
        // before at or after to is skipped.
        const size_t begin = std::max(hit.begin, at), end = std::min(hit.begin + hit.length, to);
        if (begin >= end) continue;
        out += text.substr(at, begin - at) + "【" + text.substr(begin, end - begin) + "】";
        at = end;
    }
    out += text.substr(at, to - at);
    if (to < text.size()) out += "…";
    // These single bytes never occur inside a multi-byte UTF-8 character, so replacing them leaves
    // the other characters whole.
    for (char& c : out) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return out;
}

// Adds the entry when it matches.
void consider(std::vector<FindResult>& results, const std::vector<FindTerm>& terms, Book book, int record,
              const std::vector<std::string>& fields) {
    // This matches the name field (2) that indexEveryBook gives the index for marking category
    // rows.
    if (fields.size() < 2 || fields[1].empty()) return;  // a category row is no entry
    const auto [field, otherReading] = matchingField(terms, fields);
    if (!field) return;
    // The snippet comes from the text of the best field only; fields[0] and fields[1] are stored
    // as category and name.
    results.push_back({book, record, fields[0], fields[1], field,
                       snippetOf(terms, fields[static_cast<size_t>(field - 1)], field), otherReading});
}

void sortResults(std::vector<FindResult>& results) {
    // Stable, so equal results keep their insertion order. The order is by field rank, then
    // customary before other-reading (the lambda returns b.otherReading, so a false a goes first),
    // then book, then record.
    std::stable_sort(results.begin(), results.end(), [](const FindResult& a, const FindResult& b) {
        if (fieldRank(a.field) != fieldRank(b.field)) return fieldRank(a.field) < fieldRank(b.field);
        if (a.otherReading != b.otherReading) return b.otherReading;
        if (a.book != b.book) return a.book < b.book;
        return a.record < b.record;
    });
}

// Entries whose name or category the term's letters match by pinyin, from the
// index's names, kept folded while the index stays the same.
std::vector<EntryKey> pinyinCandidates(const std::string& letters) {
    // A generation of -1 forces a load on first use; the cached names are reloaded whenever the
    // index reports a new generation.
    static int generation = -1;
    static std::vector<std::pair<EntryKey, std::array<std::string, 2>>> names;
    if (generation != searchIndexGeneration()) {
        names.clear();
        if (!readIndexedNames([](EntryKey key, const std::string& category, const std::string& name) {
                names.push_back({key, {foldForSearch(category), foldForSearch(name)}});
            })) {
            // The generation is not stored on failure, so the next call tries the load again.
            return {};
        }
        generation = searchIndexGeneration();
    }
    std::vector<EntryKey> keys;
    for (const auto& [key, folded] : names) {
        // Every reading is allowed here, so this gives at least the entries holds would accept;
        // consider later drops the ones it rejects.
        if (pinyinMatches(letters, folded[0], Readings::Every) || pinyinMatches(letters, folded[1], Readings::Every)) {
            keys.push_back(key);
        }
    }
    return keys;
}

// Returns nullopt whenever the index cannot answer, and findEverywhere then scans instead. terms
// must not be empty, since keys is dereferenced after the loop.
std::optional<std::vector<FindResult>> findByIndex(const std::vector<FindTerm>& terms, const BookChoice& books) {
    std::optional<std::vector<EntryKey>> keys;
    for (const FindTerm& term : terms) {
        std::optional<std::vector<EntryKey>> found = indexCandidates(term.names);
        if (!found) return std::nullopt;
        if (term.pinyin) {
            std::vector<EntryKey> both;
            const std::vector<EntryKey> byPinyin = pinyinCandidates(term.folded);
            // std::set_union and std::set_intersection need both ranges sorted by EntryKey, or the
            // result is not a proper union or intersection.
            std::set_union(found->begin(), found->end(), byPinyin.begin(), byPinyin.end(), std::back_inserter(both));
            found = std::move(both);
        }
        if (keys) {
            std::vector<EntryKey> both;
            std::set_intersection(keys->begin(), keys->end(), found->begin(), found->end(), std::back_inserter(both));
            found = std::move(both);
        }
        keys = std::move(found);
    }
    // Keys whose book number is out of range, or whose book is unchecked, are dropped before any
    // entry is read.
    std::erase_if(*keys, [&](EntryKey key) {
        const int book = keyBook(key);
        return book < 0 || book >= static_cast<int>(books.size()) || !books[static_cast<size_t>(book)];
    });
    std::vector<FindResult> results;
    const bool read = readIndexedEntries(*keys, [&](EntryKey key, const std::vector<std::string>& fields) {
        const Book book = static_cast<Book>(keyBook(key));
        // The indexed row is cut to the number of fields in the book's layout, so no later field
        // is searched or shown.
        std::vector<std::string> own(fields.begin(),
                                     fields.begin() + static_cast<long>(layoutFields(bookInfo(book).layout).size()));
        consider(results, terms, book, keyRecord(key), own);
    });
    // A failed read falls back to the full scan rather than returning partial results.
    if (!read) return std::nullopt;
    sortResults(results);
    return results;
}

}  // namespace

// Splits the folded query on space, tab, CR and LF. Runs of separators give empty pieces, which
// are skipped, so "粥  汤" gives two terms.
std::vector<FindTerm> parseQuery(const std::string& query) {
    std::vector<FindTerm> terms;
    const std::string folded = foldForSearch(query);  // a full-width space becomes a space
    size_t at = 0;
    while (at < folded.size()) {
        // find_first_of returns npos when no separator is left, and min turns it into the end of
        // the text.
        const size_t end = std::min(folded.find_first_of(" \t\r\n", at), folded.size());
        if (end > at) {
            const std::string term = folded.substr(at, end - at);
            terms.push_back({term, namesOfTerm(term), isPinyinTerm(term)});
        }
        at = end + 1;
    }
    return terms;
}

// All hits of all names of all terms, sorted by start and merged. findTerm gets the flag only in a
// short field, for a pinyin term, and for the name equal to the term's own folded text.
std::vector<TextSpan> termHits(const std::vector<FindTerm>& terms, const std::string& text, bool shortField) {
    std::vector<TextSpan> hits;
    for (const FindTerm& term : terms) {
        for (const std::string& name : term.names) {
            const std::vector<TextSpan> found = findTerm(name, text, shortField && term.pinyin && name == term.folded);
            hits.insert(hits.end(), found.begin(), found.end());
        }
    }
    std::sort(hits.begin(), hits.end(), [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
    // Overlapping hits join into one.
    std::vector<TextSpan> joined;
    for (const TextSpan& hit : hits) {
        // Only true overlaps merge: (0,4) with (2,5) becomes (0,7), but (0,4) and (4,2) only touch
        // and stay apart.
        if (!joined.empty() && hit.begin < joined.back().begin + joined.back().length) {
            joined.back().length = std::max(joined.back().length, hit.begin + hit.length - joined.back().begin);
        } else {
            joined.push_back(hit);
        }
    }
    return joined;
}

// Field is 1-based; an out-of-range field gives an empty label.
std::string fieldLabel(Book book, int field) {
    const auto fields = layoutFields(bookInfo(book).layout);
    return field >= 1 && field <= static_cast<int>(fields.size()) ? fields[static_cast<size_t>(field - 1)].name : "";
}

// Record numbers are 1-based positions in the file. books must have a slot for every book listed
// by soravel::books().
std::vector<FindResult> scanEverywhere(const std::vector<FindTerm>& terms, const BookChoice& books) {
    std::vector<FindResult> results;
    if (terms.empty()) return results;
    for (const BookInfo& info : soravel::books()) {
        if (!books[static_cast<size_t>(info.book)]) continue;
        const auto contents = readDatabaseFile(info.alias);
        if (!contents) continue;  // a book that does not open has no entries
        for (size_t r = 0; r < contents->records.size(); ++r) {
            consider(results, terms, info.book, static_cast<int>(r + 1), contents->records[r]);
        }
    }
    sortResults(results);
    return results;
}

// Both paths end in consider and sortResults, so the result order is the same whichever path runs.
std::vector<FindResult> findEverywhere(const std::vector<FindTerm>& terms, const BookChoice& books) {
    if (terms.empty()) return {};
    if (searchIndexReady()) {
        if (auto results = findByIndex(terms, books)) return std::move(*results);
    }
    return scanEverywhere(terms, books);
}

// Registers each book with the index, with its alias, whether it is writable, its layout's field
// count and the name field.
void indexEveryBook() {
    std::vector<IndexedBook> indexed;
    for (const BookInfo& info : books()) {
        // A record without a name (field 2) heads a category: it is no entry.
        const int fields = static_cast<int>(layoutFields(info.layout).size());
        indexed.push_back({info.alias, !info.readOnly, fields, 2});
    }
    setIndexedBooks(std::move(indexed));
}

}  // namespace soravel
