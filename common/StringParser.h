#pragma once

// The one tokeniser for separated lists with double-quote quoting: the
// key-value texts of the gift module, authorisation fragments, the values
// packed into detail-view links and the settings lists all go through it.

#include <cstdint>
#include <string>
#include <vector>

struct StringParserOptions {
    wchar_t separator = L',';
    wchar_t quote = L'"';           ///< 0: no quoting
    wchar_t escape = 0;             ///< 0: no escape character
    uint8_t collapseSeparators = 0; ///< a run of separators counts as one
    uint8_t noTrailingEmpty = 1;    ///< a separator at the very end adds no empty token
    uint8_t keepQuotes = 0;         ///< quotes that open or close a quoted part stay in the token
};

/// The option set of every caller: the given separator, double quotes, no
/// escape, no collapsing, no trailing empty token, quotes removed.
StringParserOptions DefaultParserOptions(wchar_t separator);

/// Splits a text into tokens. Separators inside double quotes do not split;
/// two quotes in a row inside quotes give one quote and end the quoted part;
/// an escape character before a quote makes it ordinary, and a run of 2n
/// escape characters stands for n. The tokens stay readable until the next
/// Parse. An object belongs to its caller's thread.
class CStringParser {
public:
    CStringParser() = default;
    virtual ~CStringParser() = default;

    /// Returns the number of tokens; 0 for a null or empty text, and 0 with
    /// errno set to ENOMEM when memory runs out.
    int Parse(const wchar_t* text, const StringParserOptions& options);
    int Parse(const std::wstring& text, const StringParserOptions& options);

    int Count() const { return static_cast<int>(m_tokens.size()); }
    /// The token at index; empty outside 0 .. Count() - 1.
    const std::wstring& Token(int index) const;

private:
    std::vector<std::wstring> m_tokens;
};
