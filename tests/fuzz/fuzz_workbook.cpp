// Any bytes as an imported .xlsx workbook, from a file in memory, under small
// limits so that a zip bomb ends quickly. The .xls reader is the system's
// freexl, which is not built with the sanitizers, so it has no target here.

#include "common/CsvSplitter.h"
#include "common/TextConversion.h"
#include "common/XlsxReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("workbook", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    const std::wstring path = Utf8ToWide("/proc/self/fd/" + std::to_string(fd));
    CsvRowList rows;
    ReadXlsxWorkbook(path, rows, XlsxLimits{4 << 20, 32767});
    return 0;
}
