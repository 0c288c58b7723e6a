// Any bytes as a message of the Cainiao print component: the receive path
// that matches answers to waiting requests, and the reader of the printer
// list with the choice of usable printers.

#include "printing/TBCaiNiaoPrinterManage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CTBCaiNiaoPrinterManage client;
    const std::string answer(reinterpret_cast<const char*>(data), size);
    CTBCaiNiaoPrinterManage::OnReceive(answer, &client);
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    const int count = ReadPrintersAnswer(answer, printers);
    if (count < 0 || size_t(count) != printers.size())
        std::abort(); // one record per element of the array
    if (UsablePrinterNames(printers).size() > printers.size())
        std::abort();
    return 0;
}
