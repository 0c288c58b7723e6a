#pragma once

// Input masks of the in-place edit: each mask character says what may be
// typed at its position; other characters of the mask are fixed literals.
//   0 digit   9 digit or blank   # digit, + or -   L letter   ? letter or blank
//   A letter or digit   a letter, digit or blank   & any character
// The prompt text (the "literal") shows the empty mask, e.g. "____-__-__".

#include <optional>
#include <string>

class CEditMask {
public:
    CEditMask(std::wstring mask, std::wstring literal, std::wstring defaultText);

    bool IsEmpty() const { return m_mask.empty(); }
    /// The text the edit starts with: the default when it fits the mask,
    /// else the prompt text.
    std::wstring InitialText() const;
    /// Typing ch at pos (fixed positions are skipped forwards): the new text
    /// and the caret after it, or nothing when ch does not fit.
    std::optional<std::wstring> Type(const std::wstring& text, size_t& pos, wchar_t ch) const;

    static bool IsMaskChar(wchar_t c);
    static bool Accepts(wchar_t maskChar, wchar_t ch);

private:
    std::wstring m_mask;
    std::wstring m_literal;
    std::wstring m_default;
};
