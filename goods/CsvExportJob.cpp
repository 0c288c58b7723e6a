#include "goods/CsvExportJob.h"

#include "db/PackageBatchRecord.h"
#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"
#include "db/UserDB.h"

#include <memory>

CsvExportResult RunCsvExport(const CsvExportRequest& request, const CsvRowWriter& writeRow,
                             const CStopEvent& stop, const std::function<void(size_t)>& progress)
{
    CsvExportWriter writer;
    if (!writer.Open(request.path))
        return CsvExportResult::CannotCreate;
    writer.WriteHeader(request.headerNames);
    bool stopped = false;
    for (size_t i = 0; i < request.keys.size(); ++i) {
        if (stop.IsSet()) {
            stopped = true;
            break;
        }
        writeRow(writer, request.keys[i], request.fieldIds);
        if (progress)
            progress(i + 1);
    }
    if (!writer.Close())
        return CsvExportResult::WriteFailed;
    return stopped ? CsvExportResult::Stopped : CsvExportResult::Done;
}

CsvRowWriter OrderLineRowWriter(CUserDB& db)
{
    return [&db](CsvExportWriter& writer, const std::wstring& key, const std::vector<int>& fields) {
        if (const std::unique_ptr<CTBOrderItem> order = db.LoadOrder(key))
            WriteOrderLineRow(writer, *order, fields);
    };
}

CsvRowWriter PackageRowWriter(CUserDB& db)
{
    return [&db](CsvExportWriter& writer, const std::wstring& key, const std::vector<int>& fields) {
        if (const std::unique_ptr<PackageBatchRecord> package = db.LoadPackage(key))
            WritePackageRow(writer, *package, fields);
    };
}

CsvRowWriter TradeRowWriter(CUserDB& db)
{
    return [&db](CsvExportWriter& writer, const std::wstring& key, const std::vector<int>& fields) {
        if (const std::unique_ptr<TradeRecord> trade = db.LoadTrade(key))
            WriteTradeRow(writer, *trade, fields);
    };
}

CsvRowWriter ExchangeSlipRowWriter(std::vector<ExchangeSlipValues> slips)
{
    auto next = std::make_shared<size_t>(0);
    return [slips = std::move(slips), next](CsvExportWriter& writer, const std::wstring&,
                                            const std::vector<int>& fields) {
        if (*next < slips.size())
            WriteExchangeSlipRow(writer, slips[(*next)++], fields);
    };
}
