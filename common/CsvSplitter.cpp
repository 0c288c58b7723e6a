#include "common/CsvSplitter.h"

namespace {

bool IsSpecialOutsideQuotes(wchar_t c)
{
    switch (c) {
    case L'\0':
    case L'"':
    case L'\t':
    case L',':
    case L'\r':
    case L'\n':
        return true;
    default:
        return false;
    }
}

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

} // namespace

void CCsvSplitter::EndCell()
{
    // A quoted value written with a tab after its closing quote reads back as
    // the value.
    if (!m_cell.empty() && m_cell.back() == L'\t')
        m_cell.pop_back();
    m_row.push_back(std::move(m_cell));
    m_cell.clear();
}

void CCsvSplitter::EndRow()
{
    const size_t width = m_row.size();
    m_rows.push_back(std::move(m_row));
    m_row.clear();
    m_row.reserve(width);
}

const wchar_t* CCsvSplitter::StepInsideQuotes(const wchar_t* p, const wchar_t* end)
{
    const wchar_t* run = p;
    while (run < end && *run != L'"' && *run != L'\0')
        ++run;
    m_cell.append(p, run);
    if (run == end || *run == L'\0')
        return run;
    ++run; // the quote
    if (run == end)
        m_quotePending = true;
    else if (*run == L'"')
        m_cell.push_back(*run++);
    else
        m_inQuotes = false;
    return run;
}

const wchar_t* CCsvSplitter::StepOutsideQuotes(const wchar_t* p, const wchar_t* end)
{
    const wchar_t c = *p;
    if (m_skipLineBreaks) {
        if (IsLineBreak(c))
            return p + 1;
        m_skipLineBreaks = false;
    }
    switch (c) {
    case L'"':
        if (m_cell.empty())
            m_inQuotes = true;
        else
            m_cell.push_back(c);
        return p + 1;
    case L'\t':
        if (m_separator == Separator::Comma) {
            m_cell.push_back(c);
        } else {
            m_separator = Separator::Tab;
            EndCell();
        }
        return p + 1;
    case L',':
        if (m_separator == Separator::Tab) {
            m_cell.push_back(c);
        } else {
            m_separator = Separator::Comma;
            EndCell();
        }
        return p + 1;
    case L'\r':
    case L'\n':
        EndCell();
        EndRow();
        m_skipLineBreaks = true;
        return p + 1;
    default: {
        const wchar_t* run = p + 1;
        while (run < end && !IsSpecialOutsideQuotes(*run))
            ++run;
        m_cell.append(p, run);
        return run;
    }
    }
}

bool CCsvSplitter::Feed(std::wstring_view piece)
{
    if (m_ended)
        return false;
    const wchar_t* p = piece.data();
    const wchar_t* end = p + piece.size();
    if (p < end && *p != L'\0')
        m_hadText = true;
    while (p < end) {
        if (*p == L'\0') {
            m_ended = true;
            return false;
        }
        if (m_quotePending) {
            m_quotePending = false;
            if (*p == L'"') {
                m_cell.push_back(L'"');
                ++p;
                continue;
            }
            m_inQuotes = false;
        }
        p = m_inQuotes ? StepInsideQuotes(p, end) : StepOutsideQuotes(p, end);
    }
    return true;
}

void CCsvSplitter::Finish()
{
    // A separator at the very end adds no empty last cell.
    if (!m_cell.empty())
        EndCell();
    if (!m_row.empty())
        EndRow();
    m_ended = true;
}
