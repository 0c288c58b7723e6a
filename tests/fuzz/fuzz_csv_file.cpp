// Any bytes as a whole CSV file chosen in an import dialog, named as sellers
// name them (Chinese, a space, apostrophes): the file is mapped, its
// encoding detected and its rows split by the importer every import window
// uses.

#include "common/ImportCSVFileManage.h"
#include "common/TextConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const std::string& FilePath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/fuzz_csv_file.XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        return std::string(folder) + "/订单 'a' 导入.csv";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = open(FilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    if (!written)
        return 0;
    static const std::wstring path = Utf8ToWide(FilePath());
    CImportCSVFileManage importer([](const std::wstring&) {});
    if (importer.ImportFile(path)) {
        for (const CsvRow& row : importer.Rows()) {
            if (row.empty())
                std::abort(); // every row the grammar ends has a cell
        }
    }
    return 0;
}
