#include "common/CsvSplitter.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The characters the grammar acts on outside quotes all lie at or below the
// comma, so one comparison passes over almost every other character.
constexpr wchar_t kLastSpecial = L',';
constexpr std::array<bool, kLastSpecial + 1> kSpecial = [] {
    std::array<bool, kLastSpecial + 1> table{};
    for (wchar_t c : {L'\0', L'"', L'\t', L',', L'\r', L'\n'})
        table[static_cast<size_t>(c)] = true;
    return table;
}();

bool IsSpecial(wchar_t c)
{
    const auto code = static_cast<uint32_t>(c);
    return code <= static_cast<uint32_t>(kLastSpecial) && kSpecial[code];
}

// Whether none of eight characters can be special: no branch per character,
// so the compiler checks them side by side.
bool NoneMaySpecial(const wchar_t* p)
{
    bool any = false;
    for (int k = 0; k < 8; ++k)
        any |= static_cast<uint32_t>(p[k]) <= static_cast<uint32_t>(kLastSpecial);
    return !any;
}

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

} // namespace

CCsvSplitter::CCsvSplitter(CsvRowList& rows)
    : m_sink([&rows](const CsvRow& row) { rows.push_back(row); })
{
}

void CCsvSplitter::EndCell(std::wstring_view tail)
{
    // Most cells are one run of the piece: they go to the row without the
    // pending buffer.
    std::wstring_view cell = tail;
    if (!m_cell.empty()) {
        m_cell.append(tail);
        cell = m_cell;
    }
    // A quoted value written with a tab after its closing quote reads back as
    // the value.
    if (!cell.empty() && cell.back() == L'\t')
        cell.remove_suffix(1);
    if (m_cellCount < m_row.size())
        m_row[m_cellCount].assign(cell);
    else
        m_row.emplace_back(cell);
    ++m_cellCount;
    m_cell.clear();
}

void CCsvSplitter::EndRow()
{
    m_row.resize(m_cellCount);
    m_sink(m_row);
    m_cellCount = 0;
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
    while (run < end && *run == L'\0')
        ++run;
    if (run == end)
        m_quotePending = true;
    else if (*run == L'"')
        m_cell.push_back(*run++);
    else
        m_inQuotes = false;
    return run;
}

void CCsvSplitter::OnSpecialOutsideQuotes(wchar_t c, std::wstring_view run)
{
    switch (c) {
    case L'"':
        if (m_cell.empty() && run.empty()) {
            m_inQuotes = true;
        } else {
            m_cell.append(run);
            m_cell.push_back(c);
        }
        break;
    case L'\t':
        if (m_separator == Separator::Comma) {
            m_cell.append(run);
            m_cell.push_back(c);
        } else {
            m_separator = Separator::Tab;
            EndCell(run);
        }
        break;
    case L',':
        if (m_separator == Separator::Tab) {
            m_cell.append(run);
            m_cell.push_back(c);
        } else {
            m_separator = Separator::Comma;
            EndCell(run);
        }
        break;
    default: // a line break
        EndCell(run);
        EndRow();
        m_skipLineBreaks = true;
        break;
    }
}

void CCsvSplitter::Feed(std::wstring_view piece)
{
    const wchar_t* p = piece.data();
    const wchar_t* end = p + piece.size();
    if (!m_hadText)
        m_hadText = std::find_if(p, end, [](wchar_t c) { return c != L'\0'; }) != end;
    while (p < end) {
        if (*p == L'\0') {
            ++p;
            continue;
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
        if (m_inQuotes) {
            p = StepInsideQuotes(p, end);
            continue;
        }
        if (m_skipLineBreaks) {
            if (IsLineBreak(*p)) {
                ++p;
                continue;
            }
            m_skipLineBreaks = false;
        }
        // The run of ordinary characters up to the next special one.
        const wchar_t* run = p;
        while (end - run >= 8 && NoneMaySpecial(run))
            run += 8;
        while (run < end && !IsSpecial(*run))
            ++run;
        if (run == end || *run == L'\0') {
            m_cell.append(p, run);
            p = run;
            continue;
        }
        OnSpecialOutsideQuotes(*run, std::wstring_view(p, size_t(run - p)));
        p = run + 1;
    }
}

void CCsvSplitter::Finish()
{
    // A separator at the very end adds no empty last cell.
    if (!m_cell.empty())
        EndCell({});
    if (m_cellCount > 0)
        EndRow();
}
