/*
 * Reads one value from a settings file. The file is loaded whole only when it is at most 64 KiB
 * and decoded to UTF-8: a leading byte order mark is dropped from valid UTF-8, and any other text
 * is converted from GBK through ICU. The text is then scanned line by line, with section headers
 * switching inSection on or off, and the first matching key line in a matching section gives the
 * trimmed value. Any failure on the way gives the same empty result as a missing key: size, read,
 * NUL bytes or bytes in neither encoding.
 */
#include "text/ini_file.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace soravel {

namespace {

constexpr std::uintmax_t kMaxSize = 64 * 1024;

std::optional<std::string> readSmallFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A missing file or one over the limit is refused before any byte is read.
    if (error || size > kMaxSize) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() > kMaxSize) return std::nullopt;  // grew since it was measured
    return bytes;
}

bool isUtf8(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // A null destination with zero capacity only measures: well-formed input reports
    // U_BUFFER_OVERFLOW_ERROR, or success when empty, while ill-formed bytes give an error.
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

struct ConverterDeleter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// GBK to UTF-8; nothing when a byte sequence is not GBK.
std::optional<std::string> fromGbk(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterDeleter> converter(ucnv_open("GBK", &status));
    if (U_FAILURE(status)) return std::nullopt;
    // With the STOP callback, a byte sequence that is not GBK fails the conversion instead of
    // becoming a substitution character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::vector<UChar> wide(bytes.size() + 1);
    const int32_t wideLength = ucnv_toUChars(converter.get(), wide.data(), static_cast<int32_t>(wide.size()),
                                             bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    // A UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair of two units needs four), so
    // this buffer is large enough.
    std::string utf8(static_cast<size_t>(wideLength) * 3, '\0');
    int32_t utf8Length = 0;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &utf8Length, wide.data(), wideLength, &status);
    if (U_FAILURE(status)) return std::nullopt;
    utf8.resize(static_cast<size_t>(utf8Length));
    return utf8;
}

std::optional<std::string> decode(const std::string& bytes) {
    if (bytes.find('\0') != std::string::npos) return std::nullopt;
    // The mark is removed only at the very start: EF BB BF followed by "[a]" gives "[a]".
    if (isUtf8(bytes)) return bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
    return fromGbk(bytes);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Only spaces and tabs are trimmed: "\t a b \t" gives "a b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    // The four-iterator std::equal also compares lengths; only ASCII letters fold, and other bytes
    // must be identical.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

std::string readIniItem(const std::string& file, const std::string& section, const std::string& key) {
    const auto bytes = readSmallFile(file);
    const auto text = bytes ? decode(*bytes) : std::nullopt;
    if (!text) return {};
    bool inSection = false;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        // A carriage return is dropped before trimming, so lines ending in CRLF read like LF
        // lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = trimmed(line);
        // A semicolon starts a comment only as the first character after trimming.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // A header with no ']' or another name turns the section off, so keys before any
            // header never match; "[ Main ]" matches "main", and text after ']' is ignored.
            inSection = close != std::string::npos && sameName(trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        const auto equals = line.find('=');
        // The key ends at the first '=', so the value may hold more: "a = b=c" gives "b=c".
        if (inSection && equals != std::string::npos && sameName(trimmed(line.substr(0, equals)), key)) {
            return trimmed(line.substr(equals + 1));
        }
    }
    return {};
}

}  // namespace soravel
