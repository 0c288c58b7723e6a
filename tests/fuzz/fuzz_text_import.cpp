// The text-file import over arbitrary bytes: encoding detection, piecewise
// decoding and the CSV grammar.
#include "common/CsvSplitter.h"
#include "common/TextFileDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TextFileEncoding encoding = DetectTextEncoding(data, size);
    const size_t mark = ByteOrderMarkLength(encoding);
    CsvRowList rows;
    CCsvSplitter splitter(rows);
    DecodeTextPieces(data + mark, size - mark, encoding, [&splitter](std::wstring_view piece) {
        splitter.Feed(piece);
        return true;
    });
    splitter.Finish();
    for (const CsvRow& row : rows) {
        if (row.empty())
            std::abort(); // every row the grammar ends has a cell
    }
    return 0;
}
