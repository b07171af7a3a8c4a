/*
 * Wraps a text in double quotes and escapes backslash, double quote, newline, carriage return and
 * tab with a backslash. Every other byte, including other control bytes and UTF-8 sequences, is
 * copied unchanged.
 */
#include "text/quoting.h"

namespace soravel {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

}  // namespace soravel
