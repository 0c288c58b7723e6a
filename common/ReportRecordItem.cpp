/*
 * Gives cell items their shown text and sort order. Number and date items format their value on
 * first request and keep the text until a value or format setter clears it; a set caption wins
 * over it. They compare by value with their own kind and by caption with others.
 */
#include "common/ReportRecordItem.h"

#include <ctime>
#include <cwchar>

int CompareOrdinal(const std::wstring& a, const std::wstring& b)
{
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CXTPReportRecordItem::Compare(const CXTPReportRecordItem& other) const
{
    return CompareOrdinal(GetCaption(), other.GetCaption());
}

const std::wstring& CXTPReportRecordItemNumber::GetCaption() const
{
    if (!m_caption.empty())
        return m_caption;
    if (m_formatted.empty()) {
        wchar_t text[64];
        int n = std::swprintf(text, std::size(text), m_format, m_value);
        // A negative count means formatting failed: the cache stays empty and the next call tries
        // again.
        m_formatted.assign(text, n > 0 ? static_cast<size_t>(n) : 0);
    }
    return m_formatted;
}

int CXTPReportRecordItemNumber::Compare(const CXTPReportRecordItem& other) const
{
    auto* number = dynamic_cast<const CXTPReportRecordItemNumber*>(&other);
    if (!number)
        return CXTPReportRecordItem::Compare(other);
    // By value 2 sorts before 10; as captions "10" would come first.
    return m_value < number->m_value ? -1 : (m_value > number->m_value ? 1 : 0);
}

const std::wstring& CXTPReportRecordItemDateTime::GetCaption() const
{
    if (!m_caption.empty())
        return m_caption;
    if (m_formatted.empty()) {
        std::time_t t = static_cast<std::time_t>(m_time);
        std::tm local{};
        wchar_t text[32];
        if (localtime_r(&t, &local) &&
            std::wcsftime(text, std::size(text), L"%Y-%m-%d %H:%M:%S", &local))
            m_formatted = text;
    }
    return m_formatted;
}

int CXTPReportRecordItemDateTime::Compare(const CXTPReportRecordItem& other) const
{
    auto* date = dynamic_cast<const CXTPReportRecordItemDateTime*>(&other);
    if (!date)
        return CXTPReportRecordItem::Compare(other);
    // Compares the seconds, since local times can repeat when clocks go back.
    return m_time < date->m_time ? -1 : (m_time > date->m_time ? 1 : 0);
}
