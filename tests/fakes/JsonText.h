#pragma once

// JSON text written by hand for the fakes' answers, so that they do not lean
// on the program's own JSON code.

#include <string>

namespace daxfake {

/// A JSON string literal of UTF-8 text (quotes, backslashes and control
/// characters escaped).
inline std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace daxfake
