#pragma once

// How the trade calls read the values of the platform's trade answers:
// counts and quantities as unsigned decimal text that stops at the first
// character that is not a digit, flags as "true" ignoring case, and the
// field lists that say which members a call asked for. No state; any thread.

#include <string>
#include <string_view>

/// Leading white space skipped, then digits up to the first other
/// character; 0 for an empty text or one that starts otherwise (a sign
/// included). Kept within int.
int UnsignedDecimal(std::wstring_view text);

/// 1 when the trimmed text equals "true" ignoring case, else 0.
int TrueFlag(std::wstring_view text);
/// The same test of UTF-8 bytes, without converting them first.
int TrueFlag(std::string_view text);

/// A comma-separated list of requested member names.
class FieldListTest {
public:
    /// emptyNamesAll: whether an empty list names every member (the full
    /// details) or none (the list pages).
    explicit FieldListTest(const std::wstring& list, bool emptyNamesAll = true);
    /// Whether the name, framed by commas, occurs in "," + list + ",".
    bool Names(const wchar_t* name) const { return m_all || Listed(name); }
    /// Whether the bare name occurs anywhere in the list (so "payment" is
    /// also found inside "received_payment").
    bool Contains(const wchar_t* name) const;

private:
    bool Listed(const wchar_t* name) const;

    bool m_all;
    std::wstring m_framed;
};
