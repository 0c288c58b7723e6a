// Any bytes as an imported .xls workbook, from a file in memory. The reader
// is the system's freexl, which is not built with the sanitizers: what this
// target guards is our side, the rows made of whatever freexl hands back.
// freexl's own faults are the library's, and are suppressed so that the run
// goes on to ours: it hands iconv lengths past its buffers (which the
// sanitizer's iconv wrapper reports), and a failed open leaks its buffers
// with no handle left to close. Its options lift the cap on one allocation:
// freexl reserves up to 2 GiB on the word of a damaged header, and never
// touches most of it (the resident-memory cap still holds).

#include "common/CsvSplitter.h"
#include "common/XlsReader.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>

extern "C" const char* __asan_default_suppressions()
{
    return "interceptor_via_lib:libfreexl.so\n";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfreexl.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = InputAsFile("workbook.xls", data, size);
    if (path.empty())
        return 0;
    CsvRowList rows;
    ReadXlsWorkbookHere(path, rows);
    return 0;
}
