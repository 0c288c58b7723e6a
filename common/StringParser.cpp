/*
 * Cuts a text into tokens in one forward pass and stores them in the object. Each turn of the
 * outer loop builds one token; the inner loop looks first at a run of escapes, then at a quote,
 * then at a separator, and takes the rest as text. A quote that is never closed keeps later
 * separators from splitting.
 */
#include "common/StringParser.h"

#include <cerrno>
#include <cwchar>
#include <new>

StringParserOptions DefaultParserOptions(wchar_t separator)
{
    StringParserOptions options;
    options.separator = separator;
    return options;
}

int CStringParser::Parse(const std::wstring& text, const StringParserOptions& options)
{
    return Parse(text.c_str(), options);
}

int CStringParser::Parse(const wchar_t* text, const StringParserOptions& options)
{
    // Earlier tokens go even when the new text is null or empty. Since errno is not reset here, a
    // caller that tells lack of memory from an empty text must clear it beforehand.
    m_tokens.clear();
    if (!text || !*text)
        return 0;
    const size_t n = std::wcslen(text);
    const wchar_t q = options.quote;
    const wchar_t e = options.escape;
    const wchar_t s = options.separator;
    try {
        size_t i = 0;
        bool quoted = false;
        // An opening quote at the very start is never kept.
        if (q && text[0] == q && n > 1) {
            quoted = true;
            i = 1;
        }
        for (;;) {
            std::wstring token;
            bool endedOnSeparator = false;
            while (i < n) {
                size_t escapes = 0;
                if (e) {
                    while (i < n && text[i] == e) {
                        ++escapes;
                        ++i;
                    }
                }
                if (i < n && q && text[i] == q) {
                    bool takeQuote;
                    // An even run of escapes leaves the quote active, an odd one makes it text.
                    // With a backslash as escape, two of them before a quote give one backslash
                    // and an active quote.
                    if (escapes % 2 == 0) {
                        if (quoted && i + 1 < n && text[i + 1] == q) {
                            ++i; // the first of two quotes goes; the second is text
                            takeQuote = true;
                            quoted = false;
                        } else {
                            takeQuote = options.keepQuotes != 0;
                            quoted = !quoted;
                        }
                    } else {
                        takeQuote = true;
                    }
                    token.append(escapes / 2, e);
                    if (takeQuote)
                        token += q;
                    ++i;
                    continue;
                }
                // Escapes that no quote follows are ordinary text and stay in full number.
                token.append(escapes, e);
                if (i >= n)
                    break;
                if (!quoted && text[i] == s) {
                    ++i;
                    if (options.collapseSeparators) {
                        while (i < n && text[i] == s)
                            ++i;
                    }
                    endedOnSeparator = true;
                    break;
                }
                token += text[i++];
            }
            m_tokens.push_back(std::move(token));
            if (!endedOnSeparator)
                break;
            // "a,b," gives two tokens, or three when noTrailingEmpty is 0.
            if (i >= n) {
                if (!options.noTrailingEmpty)
                    m_tokens.emplace_back();
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        m_tokens.clear();
        errno = ENOMEM;
        return 0;
    }
    return Count();
}

const std::wstring& CStringParser::Token(int index) const
{
    // Static, so the reference handed out for a bad index stays valid; references to real tokens
    // end with the next Parse.
    static const std::wstring kEmpty;
    if (index < 0 || index >= Count())
        return kEmpty;
    return m_tokens[static_cast<size_t>(index)];
}
