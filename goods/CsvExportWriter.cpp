/*
 * Turns wide text into UTF-16LE and hands it to the stream in large blocks. Open comes first and
 * puts the mark at the head of m_buffer; the header, cell and row methods append behind it, and
 * Flush runs when the buffer has filled and once more in Close. A failed write does not stop the
 * caller: it sets m_failed, which stays set until the next Open, so the result of Close tells
 * whether the writes succeeded.
 */
#include "goods/CsvExportWriter.h"

#include "common/PrivateFiles.h"
#include "common/StringHelpers.h"

namespace {

// Counted in UTF-16 units, so 64 KiB on disk. The size is tested after a whole piece or cell is
// in, so the buffer may run past it.
constexpr size_t kBufferUnits = 32 * 1024;

std::wstring CleanHeaderPiece(std::wstring piece)
{
    for (wchar_t& c : piece) {
        if (c == L'\t' || c == L'\r' || c == L'\n')
            c = L' ';
    }
    // A piece a"b leaves as "a""b"; one without quotes stays bare.
    if (piece.find(L'"') != std::wstring::npos)
        piece = L"\"" + CsvDoubleQuotes(piece) + L"\"";
    return piece;
}

} // namespace

CsvExportWriter::~CsvExportWriter()
{
    Close();
}

bool CsvExportWriter::Open(const std::filesystem::path& path)
{
    Close();
    m_failed = false;
    m_file = OpenPrivateStream(path, "wb");
    if (!m_file)
        return false;
    m_buffer.push_back(u'\xFEFF');
    return true;
}

void CsvExportWriter::PutUnit(wchar_t c)
{
    // Wide text holds whole characters here: those beyond the basic plane
    // leave as surrogate pairs.
    const auto code = static_cast<uint32_t>(c);
    // U+1F600 less 0x10000 is 0xF600: the upper bits give 0xD83D, the lower ten 0xDE00.
    if (code > 0xFFFF && code <= 0x10FFFF) {
        m_buffer.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        m_buffer.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
        m_buffer.push_back(static_cast<char16_t>(code));
    }
}

void CsvExportWriter::Put(std::wstring_view text)
{
    for (wchar_t c : text)
        PutUnit(c);
    if (m_buffer.size() >= kBufferUnits)
        Flush();
}

void CsvExportWriter::Flush()
{
    if (!m_file || m_buffer.empty())
        return;
    // UTF-16LE whatever the machine's byte order.
    std::string bytes(m_buffer.size() * 2, '\0');
    for (size_t i = 0; i < m_buffer.size(); ++i) {
        bytes[2 * i] = static_cast<char>(m_buffer[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(m_buffer[i] >> 8);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        m_failed = true;
    m_buffer.clear();
}

void CsvExportWriter::WriteHeader(const std::vector<std::wstring>& names)
{
    for (const std::wstring& name : names) {
        for (const std::wstring& piece : HeaderPieces(name)) {
            Put(piece);
            Put(L"\t");
        }
    }
    Put(L"\n");
}

void CsvExportWriter::WriteCell(std::wstring_view value, bool withTab)
{
    m_buffer.push_back(u'"');
    for (wchar_t c : value) {
        // The value 3"x is written as "3""x".
        if (c == L'"')
            m_buffer.push_back(u'"');
        PutUnit(c);
    }
    if (withTab)
        m_buffer.push_back(u'\t');
    m_buffer.push_back(u'"');
    m_buffer.push_back(u'\t');
    if (m_buffer.size() >= kBufferUnits)
        Flush();
}

void CsvExportWriter::WritePlainCell(std::wstring_view value)
{
    Put(CleanHeaderPiece(std::wstring(value)));
    Put(L"\t");
}

void CsvExportWriter::EndRow()
{
    Put(L"\r\n");
}

bool CsvExportWriter::Close()
{
    if (!m_file)
        return !m_failed;
    Flush();
    if (std::fclose(m_file) != 0)
        m_failed = true;
    // Cleared so that the destructor's Close after an explicit one does not close the stream
    // twice.
    m_file = nullptr;
    return !m_failed;
}

std::vector<std::wstring> HeaderPieces(const std::wstring& name)
{
    std::vector<std::wstring> pieces;
    size_t start = 0;
    // The search starts at 1, so a name that begins with the mark keeps it. For a\tb the mark is
    // at 1: the pieces are "a" and, from 3 on, "b".
    for (size_t at = name.find(L"\\t", 1); at != std::wstring::npos;
         at = name.find(L"\\t", at + 2)) {
        pieces.push_back(CleanHeaderPiece(name.substr(start, at - start)));
        start = at + 2;
    }
    pieces.push_back(CleanHeaderPiece(name.substr(start)));
    return pieces;
}
