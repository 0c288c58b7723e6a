/*
 * Writes the chosen records to a CSV file one key at a time, handing each key to a row writer so
 * that the loop needs to know nothing of the record kinds. The database writers find their record
 * by key through one lookup kept for the whole run, while the exchange writer walks a list in
 * memory. Each writer holds its state through a shared pointer captured in the function, so copies
 * of a writer work on the same lookup or position.
 */
#include "goods/CsvExportJob.h"

#include "common/TextConversion.h"
#include "db/PackageBatchRecord.h"
#include "db/PackageStatements.h"
#include "db/PreparedLookup.h"
#include "db/TradeRecord.h"
#include "db/TradeStatements.h"
#include "db/UserDB.h"

#include <memory>

CsvExportResult RunCsvExport(const CsvExportRequest& request, const CsvRowWriter& writeRow,
                             const CStopEvent& stop, const std::function<void(size_t)>& progress)
{
    CsvExportWriter writer;
    if (!writer.Open(request.path))
        return CsvExportResult::CannotCreate;
    if (request.writeHeader)
        request.writeHeader(writer);
    else
        writer.WriteHeader(request.headerNames);
    bool stopped = false;
    for (size_t i = 0; i < request.keys.size(); ++i) {
        // The test comes before the row, so a stop ends the run between two rows and never inside
        // one. Set during the last key's row, it goes unnoticed and the result is Done.
        if (stop.IsSet()) {
            stopped = true;
            break;
        }
        writeRow(writer, request.keys[i], request.fieldIds);
        if (progress)
            progress(i + 1);
    }
    // A failed close outranks a stop: Stopped is returned only when the file closed successfully.
    if (!writer.Close())
        return CsvExportResult::WriteFailed;
    return stopped ? CsvExportResult::Stopped : CsvExportResult::Done;
}

std::shared_ptr<CPreparedLookup> MakeExportLookup(CUserDB& db, const std::wstring& sql)
{
    // Members are destroyed in reverse order, so the lookup goes before the connection it was
    // built on. Swapping the two would leave the lookup with a dead connection.
    struct RunLookup {
        std::unique_ptr<CSQLite3DBEx> connection;
        std::unique_ptr<CPreparedLookup> lookup;
    };
    auto run = std::make_shared<RunLookup>();
    run->connection = OpenReadConnection(db.GetFilePath());
    if (run->connection)
        run->lookup = std::make_unique<CPreparedLookup>(*run->connection, WideToUtf8A(sql), 2000);
    else
        run->lookup = std::make_unique<CPreparedLookup>(db, WideToUtf8A(sql));
    // The lookup keeps its connection alive.
    return {run, run->lookup.get()};
}

CsvRowWriter OrderLineRowWriter(CUserDB& db)
{
    // One compiled select for every key of the run.
    auto lookup = MakeExportLookup(db, L"select " + Utf8ToWide(OrderLineColumnList()) +
                                           L" from tradeorder where oid=?;");
    return
        [lookup](CsvExportWriter& writer, const std::wstring& key, const std::vector<int>& fields) {
            lookup->Find(
                key, [&](const CppSQLite3Query& row) { WriteOrderLineRow(writer, row, fields); });
        };
}

CsvRowWriter PackageRowWriter(CUserDB& db)
{
    auto lookup = MakeExportLookup(db, GetPackageSelect() + L" where a.id=?;");
    return [lookup](CsvExportWriter& writer, const std::wstring& key,
                    const std::vector<int>& fields) {
        // A new record for each key, so no value of the previous package can show up in this row.
        PackageBatchRecord package;
        if (lookup->Find(key, [&](const CppSQLite3Query& row) { ReadPackageRow(row, package); }))
            WritePackageRow(writer, package, fields);
    };
}

CsvRowWriter TradeRowWriter(CUserDB& db)
{
    auto lookup =
        MakeExportLookup(db, L"select " + GetTradeColumnList() + L" from trade a where tid=?;");
    return
        [lookup](CsvExportWriter& writer, const std::wstring& key, const std::vector<int>& fields) {
            TradeRecord trade;
            if (lookup->Find(key, [&](const CppSQLite3Query& row) { ReadTradeRow(row, trade); }))
                WriteTradeRow(writer, trade, fields);
        };
}

CsvRowWriter ExchangeSlipRowWriter(std::vector<ExchangeSlipValues> slips)
{
    // A lambda's captures are const inside its call, so the position sits behind a pointer. With
    // three keys and two slips, the third call writes nothing.
    auto next = std::make_shared<size_t>(0);
    return [slips = std::move(slips), next](CsvExportWriter& writer, const std::wstring&,
                                            const std::vector<int>& fields) {
        if (*next < slips.size())
            WriteExchangeSlipRow(writer, slips[(*next)++], fields);
    };
}
