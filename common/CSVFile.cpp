#include "common/CSVFile.h"

#include "common/FileMap.h"
#include "common/TextFileDecoder.h"

#include <cwchar>

int CSVFile::SplitCsvText(const wchar_t* text, int64_t length)
{
    if (text == nullptr)
        return 0;
    const size_t count = length < 0 ? std::wcslen(text) : static_cast<size_t>(length);
    CCsvSplitter splitter(m_textRows);
    splitter.Feed(std::wstring_view(text, count));
    splitter.Finish();
    return splitter.HadText() ? 1 : 0;
}

namespace {

int SplitMapped(const unsigned char* bytes, size_t size, TextFileEncoding encoding,
                CsvRowList& rows)
{
    CCsvSplitter splitter(rows);
    DecodeTextPieces(bytes, size, encoding, [&splitter](std::wstring_view piece) {
        splitter.Feed(piece);
        return true;
    });
    splitter.Finish();
    return splitter.HadText() ? 1 : 0;
}

} // namespace

// The text is split while it is decoded, piece by piece, instead of going
// through a UTF-16 temporary file first: the rows are the same, and a large
// file is neither written out again nor held whole as wide text.
int CSVFile::LoadCsvFile(const std::wstring& path)
{
    CFileMap map;
    if (!map.Open(path.c_str())) {
        // Read, and without rows: the caller says so once.
        if (map.IsEmptyFile())
            return 1;
        m_showMessage(OpenFileFailedMessage(path));
        return 0;
    }
    const TextFileEncoding encoding = DetectTextEncoding(map.View(), map.Size());
    const size_t mark = ByteOrderMarkLength(encoding);
    return SplitMapped(map.View() + mark, map.Size() - mark, encoding, m_textRows);
}

int CSVFile::ParseUtf16File(const std::wstring& path)
{
    CFileMap map;
    if (!map.Open(path.c_str())) {
        m_showMessage(OpenFileFailedMessage(path));
        return 0;
    }
    return SplitMapped(map.View(), map.Size(), TextFileEncoding::Utf16Le, m_textRows);
}
