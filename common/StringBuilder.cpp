/*
 * Gathers pieces of text in a list, keeps a running total of their UTF-16 length, and joins them
 * into one string on request; the nick list goes through the same builder.
 */
#include "common/StringBuilder.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"

CStringBuilder& CStringBuilder::AppendString(std::wstring_view text)
{
    m_pieces.emplace_back(text);
    m_length += static_cast<int>(Utf16Length(text));
    return *this;
}

CStringBuilder& CStringBuilder::Append(const wchar_t* text)
{
    return text != nullptr ? AppendString(text) : *this;
}

std::wstring CStringBuilder::ToString() const
{
    std::wstring text;
    // The total counts UTF-16 units; on UTF-32 systems that is an upper bound.
    text.reserve(static_cast<size_t>(m_length) + 1);
    for (const std::wstring& piece : m_pieces)
        text += piece;
    return text;
}

std::wstring QuotedNickList(const std::vector<std::wstring>& nicks)
{
    CStringBuilder builder;
    for (const std::wstring& nick : nicks) {
        // The running length is still zero before the first literal, so no comma leads the list.
        if (builder.Length() > 0)
            builder.AppendString(L",");
        builder.AppendString(SqlQuote(nick));
    }
    return builder.ToString();
}
