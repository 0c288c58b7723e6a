// Any bytes as what a seller scans or types: a code in the scan windows,
// looked up in a trade database of three packages, and order numbers typed
// or pasted into the download and memo windows. Outside text never changes
// what the lookup selects: a package found carries the scanned code (less
// any NUL, which no SQL literal holds).

#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "search/SellerMemoJobs.h"
#include "shipping/ScanInput.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

CUserTradeDB& PackageDatabase()
{
    static CUserTradeDB* db = [] {
        SetDatabaseRootFolder(MakePrivateFolder("fuzz_scan_input"));
        auto* opened = new CUserTradeDB;
        if (opened->Open(L"tbtrade", 1) != 1)
            std::abort();
        for (const char* row : {"(1,0,0,1,'P1','YTO','YT100','收件一','13800000001','E1')",
                                "(2,1,0,1,'P2','YTO','YT100','收件二','13800000002','E2')",
                                "(3,0,0,1,'P''3','ZTO','ZT''300','收件三','13800000003','')"}) {
            const std::string sql =
                std::string("insert into packageinfo(id,dbflag,type,batch_id,packagecode,cp_code,"
                            "waybill_code,receiver_name,receiver_mobile,package_ex) values") +
                row + ";";
            if (opened->ExecDML(sql) < 0)
                std::abort();
        }
        return opened;
    }();
    return *db;
}

const std::wstring& CodeOf(const PackageBatchRecord& package, ScanCodeKind kind)
{
    switch (kind) {
    case ScanCodeKind::WaybillCode:
        return package.waybill_code;
    case ScanCodeKind::PackageCode:
        return package.packagecode;
    case ScanCodeKind::PackageEx:
        break;
    }
    return package.package_ex;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));
    CScanSubmitRule rule;
    if (rule.Check(text) == CScanSubmitRule::Submit::Queue) {
        // A literal cannot hold NUL: the quoting drops it.
        std::wstring sqlValue = text;
        std::erase(sqlValue, L'\0');
        for (const ScanCodeKind kind :
             {ScanCodeKind::WaybillCode, ScanCodeKind::PackageCode, ScanCodeKind::PackageEx}) {
            const ScanLookup lookup = FindScanPackage(PackageDatabase(), kind, text);
            if (lookup.status == ScanLookup::Status::Found ||
                lookup.status == ScanLookup::Status::RemovedOnly) {
                if (CodeOf(lookup.package, kind) != sqlValue)
                    std::abort(); // the text reached the SQL as more than a value
                BuildPackageSummary(text, lookup.package);
            }
        }
    }

    for (const std::wstring& piece : SplitTypedOrderNumbers(text)) {
        if (!IsOrderNumberText(piece))
            continue;
        if (piece.empty() || piece.size() > 19 || piece.front() == L'0')
            std::abort();
        for (const wchar_t c : piece) {
            if (c < L'0' || c > L'9')
                std::abort(); // only ASCII digits may go out as an order number
        }
    }
    return 0;
}
