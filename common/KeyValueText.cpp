/*
 * Converts between delimited text and key-value maps, in two formats: "key:value;key:value" in
 * both directions, and "key=value&key=value" for reading only. Entries without their separator are
 * skipped, not reported as errors.
 */
#include "common/KeyValueText.h"

#include "common/StringParser.h"

int ParseKeyValuePairs(const wchar_t* text, StringMap& map)
{
    CStringParser pairs;
    if (pairs.Parse(text, DefaultParserOptions(L';')) == 0)
        return -1;
    const StringParserOptions colon = DefaultParserOptions(L':');
    for (int i = 0; i < pairs.Count(); ++i) {
        CStringParser parts;
        // Tokens after the second are ignored, and a repeated key takes its last value: "a:1;a:2"
        // stores 2.
        if (parts.Parse(pairs.Token(i), colon) >= 2)
            map[parts.Token(0)] = parts.Token(1);
    }
    // Entries already in the caller's map are counted too.
    return static_cast<int>(map.size());
}

std::wstring JoinKeyValuePairs(const StringMap& map)
{
    std::wstring out;
    for (const auto& [key, value] : map) {
        if (!out.empty())
            out += L';';
        out += key;
        out += L':';
        out += value;
    }
    return out;
}

int UrlParamMap::Parse(const wchar_t* text)
{
    CStringParser tokens;
    int count = tokens.Parse(text, DefaultParserOptions(L'&'));
    for (int i = 0; i < count; ++i) {
        const std::wstring& token = tokens.Token(i);
        size_t equals = token.find(L'=');
        // "a=b=c" splits at the first sign into "a" and "b=c"; "flag" and "=x" are skipped, yet
        // still count in the result.
        if (equals == std::wstring::npos || equals == 0)
            continue;
        m_params.emplace(token.substr(0, equals), token.substr(equals + 1));
    }
    return count;
}

std::wstring UrlParamMap::Get(const std::wstring& key) const
{
    auto found = m_params.find(key);
    return found == m_params.end() ? std::wstring() : found->second;
}
