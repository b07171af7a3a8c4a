// Writes the pinyin table: every Mandarin reading of each Han character in
// Unihan's readings file, toneless and in ASCII letters, as a C++ source. The
// customary readings come first: kMandarin's, then kHanyuPinlu's in its
// order; the readings only dictionaries give follow.
// Usage: pinyin_table Unihan_Readings.txt.bz2 OUTPUT.cpp
#include <bzlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole file, decompressed; empty on failure.
std::string decompress(const char* path) {
    std::string out;
    FILE* file = std::fopen(path, "rb");
    if (!file) return out;
    int error = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&error, file, 0, 0, nullptr, 0);
    char buffer[1 << 16];
    while (error == BZ_OK) {
        const int n = BZ2_bzRead(&error, bz, buffer, sizeof buffer);
        if (n > 0) out.append(buffer, static_cast<size_t>(n));
    }
    if (error != BZ_STREAM_END) out.clear();
    BZ2_bzReadClose(&error, bz);
    std::fclose(file);
    return out;
}

// Decodes one UTF-8 character at `i`, advancing it; -1 for a bad byte.
long nextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > s.size()) {
        ++i;
        return -1;
    }
    long c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
    i += static_cast<size_t>(length);
    return c;
}

// The toneless spellings of one reading: ü is written both v (as typed on a
// keyboard) and u; nothing when the reading holds a letter outside pinyin.
std::vector<std::string> spellings(const std::string& reading) {
    static const std::map<long, char> vowels = {
        {0xE0, 'a'},  {0xE1, 'a'},  {0x101, 'a'},  {0x1CE, 'a'},  {0xE8, 'e'},  {0xE9, 'e'},  {0x113, 'e'},
        {0x11B, 'e'}, {0xEA, 'e'},  {0x1EBF, 'e'}, {0x1EC1, 'e'}, {0xEC, 'i'},  {0xED, 'i'},  {0x12B, 'i'},
        {0x1D0, 'i'}, {0xF2, 'o'},  {0xF3, 'o'},   {0x14D, 'o'},  {0x1D2, 'o'}, {0xF9, 'u'},  {0xFA, 'u'},
        {0x16B, 'u'}, {0x1D4, 'u'}, {0x144, 'n'},  {0x148, 'n'},  {0x1F9, 'n'}, {0x1E3F, 'm'}};
    static const std::set<long> umlauts = {0xFC, 0x1D6, 0x1D8, 0x1DA, 0x1DC};
    std::string v, u;
    for (size_t i = 0; i < reading.size();) {
        const long c = nextCodePoint(reading, i);
        if (c >= 'a' && c <= 'z') {
            v += static_cast<char>(c);
            u += static_cast<char>(c);
        } else if (c >= 0x300 && c <= 0x36F) {
            continue;  // a combining tone mark
        } else if (umlauts.count(c)) {
            v += 'v';
            u += 'u';
        } else if (auto it = vowels.find(c); it != vowels.end()) {
            v += it->second;
            u += it->second;
        } else {
            return {};
        }
    }
    if (v.empty()) return {};
    return v == u ? std::vector<std::string>{v} : std::vector<std::string>{v, u};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pinyin_table Unihan_Readings.txt.bz2 OUTPUT.cpp\n";
        return 2;
    }
    const std::string text = decompress(argv[1]);
    if (text.empty()) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    // Fields by rank: the customary readings first, each field's in its order.
    const std::map<std::string, int> fields = {
        {"kMandarin", 0}, {"kHanyuPinlu", 1}, {"kHanyuPinyin", 2}, {"kXHC1983", 2}, {"kTGHZ2013", 2}};
    constexpr int kFirstRare = 2;
    // Each character's spellings by (rank, place in the file).
    std::map<long, std::map<std::string, std::pair<int, int>>> found;
    int place = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("U+", 0) != 0) continue;
        std::istringstream parts(line);
        std::string code, field, value;
        std::getline(parts, code, '\t');
        std::getline(parts, field, '\t');
        std::getline(parts, value);
        const auto rank = fields.find(field);
        if (rank == fields.end()) continue;
        const long c = std::stol(code.substr(2), nullptr, 16);
        // Values: "cān", "10093.130:shēn,cān", "0102.040:cān 0110.050:cēn", "cān(525)".
        std::istringstream words(value);
        for (std::string word; words >> word;) {
            if (auto colon = word.rfind(':'); colon != std::string::npos) word = word.substr(colon + 1);
            if (auto paren = word.find('('); paren != std::string::npos) word = word.substr(0, paren);
            std::istringstream alternatives(word);
            for (std::string reading; std::getline(alternatives, reading, ',');) {
                for (const std::string& spelling : spellings(reading)) {
                    const std::pair<int, int> order{rank->second, place++};
                    auto [at, added] = found[c].emplace(spelling, order);
                    if (!added) at->second = std::min(at->second, order);
                }
            }
        }
    }
    // Each character's spellings in order, and how many are customary.
    std::map<long, std::pair<std::vector<std::string>, int>> readings;
    for (const auto& [c, spelled] : found) {
        std::vector<std::pair<std::pair<int, int>, std::string>> ordered;
        for (const auto& [spelling, order] : spelled) ordered.push_back({order, spelling});
        std::sort(ordered.begin(), ordered.end());
        auto& [list, customary] = readings[c];
        customary = 0;
        for (const auto& [order, spelling] : ordered) {
            list.push_back(spelling);
            if (order.first < kFirstRare) ++customary;
        }
        // A character no customary field reads has its dictionaries' readings only.
        if (customary == 0) customary = static_cast<int>(list.size());
    }
    std::map<std::string, int> syllableIds;
    for (const auto& [c, spelled] : readings) {
        for (const auto& s : spelled.first) syllableIds.emplace(s, 0);
    }
    std::vector<std::string> syllables;
    for (auto& [s, id] : syllableIds) {
        id = static_cast<int>(syllables.size());
        syllables.push_back(s);
    }
    std::ofstream out(argv[2]);
    out << "// Generated from Unihan_Readings.txt by tools/generate/pinyin_table.cpp.\n"
           "#include \"text/pinyin_table.h\"\n\nnamespace soravel::pinyin_table {\n\n"
           "const char* const kSyllables[] = {";
    for (size_t i = 0; i < syllables.size(); ++i) out << (i % 16 ? " " : "\n    ") << '"' << syllables[i] << "\",";
    out << "\n};\n\nconst HanReadings kCharacters[] = {";
    std::vector<int> ids;
    int n = 0;
    for (const auto& [c, spelled] : readings) {
        const auto& [list, customary] = spelled;
        out << (n++ % 5 ? " " : "\n    ") << "{0x" << std::hex << c << std::dec << ", " << ids.size() << ", "
            << list.size() << ", " << customary << "},";
        for (const auto& s : list) ids.push_back(syllableIds[s]);
    }
    out << "\n};\n\nconst std::uint16_t kReadings[] = {";
    for (size_t i = 0; i < ids.size(); ++i) out << (i % 20 ? " " : "\n    ") << ids[i] << ",";
    out << "\n};\n\nstd::span<const HanReadings> characters() { return kCharacters; }\n"
           "std::span<const std::uint16_t> readings() { return kReadings; }\n"
           "std::span<const char* const> syllables() { return kSyllables; }\n\n}  // namespace soravel::pinyin_table\n";
    return out ? 0 : 1;
}
