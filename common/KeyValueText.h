#pragma once

// Texts of the forms key:value;key:value (gift module settings) and
// key=value&key=value (authorisation fragments), read through CStringParser.

#include <map>
#include <string>

using StringMap = std::map<std::wstring, std::wstring>;

/// Adds the key:value pairs of a semicolon list to map (not cleared first); a
/// later pair with the same key replaces the value, a pair without a value is
/// skipped. Returns the map's entry count, or -1 when the text has no pair.
int ParseKeyValuePairs(const wchar_t* text, StringMap& map);

/// key:value entries in the map's order, joined with ";". No quoting.
std::wstring JoinKeyValuePairs(const StringMap& map);

/// The parameters of an authorisation fragment; the first occurrence of a key
/// wins. Values stay percent-encoded.
class UrlParamMap {
public:
    /// Adds the key=value parameters of an ampersand list; tokens without "="
    /// or starting with it are skipped. Returns the number of tokens.
    int Parse(const wchar_t* text);
    /// The value of a key (case-sensitive), or an empty text.
    std::wstring Get(const std::wstring& key) const;
    /// The number of distinct keys read.
    size_t Count() const { return m_params.size(); }

private:
    StringMap m_params;
};
