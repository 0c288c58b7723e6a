#include "shipping/AddressLineSplitter.h"

bool CAddressLineSplitter::Feed(std::wstring_view piece)
{
    for (size_t start = 0; !m_stopped && start < piece.size();) {
        const size_t end = piece.find(L'\n', start);
        const std::wstring_view part = piece.substr(
            start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start);
        // One character more than the line keeps, so a CR that ends a line
        // of full length is still seen and dropped.
        if (m_current.size() <= kMaxLineLength)
            m_current.append(part.substr(0, kMaxLineLength + 1 - m_current.size()));
        if (end == std::wstring_view::npos)
            break;
        if (!EndLine())
            m_stopped = true;
        start = end + 1;
    }
    return !m_stopped;
}

bool CAddressLineSplitter::Finish()
{
    if (m_stopped)
        return false;
    return EndLine();
}

bool CAddressLineSplitter::EndLine()
{
    std::wstring line;
    line.swap(m_current);
    if (!line.empty() && line.back() == L'\r')
        line.pop_back();
    if (line.size() > kMaxLineLength)
        line.resize(kMaxLineLength);
    if (line.size() < kShortestLine)
        return true;
    return m_line(line);
}
