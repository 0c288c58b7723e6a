// Any bytes as an imported .xlsx workbook, from a file in memory, under small
// limits so that a zip bomb ends quickly. The .xls reader has a target of
// its own (fuzz_xls).

#include "common/CsvSplitter.h"
#include "common/XlsxReader.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = InputAsFile("workbook", data, size);
    if (path.empty())
        return 0;
    CsvRowList rows;
    ReadXlsxWorkbook(path, rows, XlsxLimits{4 << 20, 32767});
    return 0;
}
