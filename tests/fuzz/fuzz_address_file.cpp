// Any bytes as a receiver file of the supplementary-order import: encoding
// detection, piecewise decoding, the line splitter and the receiver records.
// The vendor's address parser is stood in for by a split at "|" (name,
// mobile, phone, province, city, district, detail), as in the import tests.

#include "common/ManualResetEvent.h"
#include "common/TextFileDecoder.h"
#include "net/DaxAddress.h"
#include "shipping/AddressFileImport.h"
#include "shipping/SupplementOrderNumbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class CountingSink : public IAddressImportSink {
public:
    bool AddRecord(std::unique_ptr<CImportAddressRecord> record) override
    {
        ++records;
        return true;
    }
    void AppendLog(const std::wstring& text) override {}

    int records = 0;
};

int SplitAtBars(const std::wstring& line, DaxAddress& address, ManualResetEvent*)
{
    std::vector<std::wstring> parts(1);
    for (const wchar_t c : line) {
        if (c == L'|')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() < 7)
        return -1;
    address = {parts[0], parts[2], parts[1], parts[3], parts[4], parts[5], parts[6], L""};
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSupplementOrderNumbers numbers;
    const TextFileEncoding encoding = DetectTextEncoding(data, size);
    const size_t mark = ByteOrderMarkLength(encoding);
    CountingSink sink;
    const ManualResetEvent stop;
    const int accepted =
        ParseText(data + mark, size - mark, encoding, sink, stop, {&SplitAtBars, &numbers});
    if (accepted != sink.records)
        std::abort(); // every accepted receiver reaches the list
    return 0;
}
