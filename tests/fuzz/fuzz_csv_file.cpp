// Any bytes as a whole CSV file chosen in an import dialog, named as sellers
// name them (Chinese, a space, apostrophes): the file is mapped, its
// encoding detected and its rows split by the importer every import window
// uses.

#include "common/ImportCSVFileManage.h"
#include "common/TextConversion.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = MakePrivateFolder("fuzz_csv_file") + "/订单 'a' 导入.csv";
    if (!WriteInputFile(file, data, size))
        return 0;
    static const std::wstring path = Utf8ToWide(file);
    CImportCSVFileManage importer([](const std::wstring&) {});
    if (importer.ImportFile(path)) {
        for (const CsvRow& row : importer.Rows()) {
            if (row.empty())
                std::abort(); // every row the grammar ends has a cell
        }
    }
    return 0;
}
