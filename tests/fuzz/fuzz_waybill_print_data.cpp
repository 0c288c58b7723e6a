// Any bytes as the print data of an e-waybill as the waybill service gave
// it and the package row keeps it: Base64 of a JSON text whose HTML
// entities are undone before the data goes to the print component.

#include "common/TextConversion.h"
#include "printing/CaiNiaoPrintTask.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DecodeWaybillPrintData(Utf8ToWide(bytes));
    return 0;
}
