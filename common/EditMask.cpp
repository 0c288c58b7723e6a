/*
 * Checks typed characters and a default text against a mask, position by position. Mask, prompt
 * and edited text share one length, so an index means the same place in each; where a length
 * differs, the prompt is rebuilt, the default ignored or the typing refused.
 */
#include "common/EditMask.h"

#include <cwctype>

CEditMask::CEditMask(std::wstring mask, std::wstring literal, std::wstring defaultText)
    : m_mask(std::move(mask)), m_literal(std::move(literal)), m_default(std::move(defaultText))
{
    // A prompt of another length is rebuilt from the mask: 00-00 gives __-__.
    if (m_literal.size() != m_mask.size()) {
        m_literal = m_mask;
        for (wchar_t& c : m_literal)
            if (IsMaskChar(c))
                c = L'_';
    }
}

bool CEditMask::IsMaskChar(wchar_t c)
{
    return std::wstring_view(L"09#L?Aa&").find(c) != std::wstring_view::npos;
}

bool CEditMask::Accepts(wchar_t maskChar, wchar_t ch)
{
    bool digit = ch >= L'0' && ch <= L'9';
    bool letter = std::iswalpha(ch) != 0;
    switch (maskChar) {
    case L'0':
        return digit;
    case L'9':
        return digit || ch == L' ';
    case L'#':
        return digit || ch == L'+' || ch == L'-' || ch == L' ';
    case L'L':
        return letter;
    case L'?':
        return letter || ch == L' ';
    case L'A':
        return letter || digit;
    case L'a':
        return letter || digit || ch == L' ';
    case L'&':
        return std::iswprint(ch) != 0;
    default:
        return false;
    }
}

std::wstring CEditMask::InitialText() const
{
    if (m_default.size() != m_mask.size())
        return m_literal;
    for (size_t i = 0; i < m_mask.size(); ++i) {
        // An input position may also still hold its prompt character, so a partly filled default
        // fits.
        bool fits = IsMaskChar(m_mask[i])
                        ? (Accepts(m_mask[i], m_default[i]) || m_default[i] == m_literal[i])
                        : m_default[i] == m_mask[i];
        if (!fits)
            return m_literal;
    }
    return m_default;
}

std::optional<std::wstring> CEditMask::Type(const std::wstring& text, size_t& pos, wchar_t ch) const
{
    if (text.size() != m_mask.size())
        return std::nullopt;
    // With mask 00-00 and pos 2, typing 5 fills index 3 and leaves pos at 4; after filling index 1
    // the caret jumps to 3. On failure pos is unchanged.
    size_t at = pos;
    while (at < m_mask.size() && !IsMaskChar(m_mask[at]))
        ++at;
    if (at >= m_mask.size() || !Accepts(m_mask[at], ch))
        return std::nullopt;
    std::wstring result = text;
    result[at] = ch;
    pos = at + 1;
    while (pos < m_mask.size() && !IsMaskChar(m_mask[pos]))
        ++pos;
    return result;
}
