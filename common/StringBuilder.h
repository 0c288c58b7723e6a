#pragma once

// CStringBuilder: wide text assembled from pieces (SQL statements, mostly),
// joined once at the end. Not locked: one thread uses an instance at a time.

#include <list>
#include <string>
#include <string_view>
#include <vector>

class CStringBuilder {
public:
    /// Appends a copy of the text; returns the builder so calls chain.
    CStringBuilder& AppendString(std::wstring_view text);
    /// As AppendString; a null pointer changes nothing.
    CStringBuilder& Append(const wchar_t* text);

    /// All pieces in the order appended.
    std::wstring ToString() const;
    /// The total length in UTF-16 code units.
    int Length() const { return m_length; }

private:
    std::list<std::wstring> m_pieces;
    int m_length = 0;
};

/// The nicks as SQL text literals for an IN list, joined by "," without
/// blanks ('a','a''b'); empty for none.
std::wstring QuotedNickList(const std::vector<std::wstring>& nicks);
