/*
 * Exports gift parcels by setting up the general CSV export with its own header and row writers.
 * RunGiftExport picks the checked fields once, and both writers walk that same list, so headers
 * and cells line up. A field's index is its column position in GiftExportSelect; an index outside
 * that range marks a column with a fixed text.
 */
#include "goods/GiftExportJob.h"

#include "db/PreparedLookup.h"
#include "db/UserDB.h"
#include "goods/CsvExportKinds.h"

#include <cwchar>

namespace {

bool IsColumn(int index)
{
    return index >= 0 && index <= kGiftExportLastIndex;
}

/// The order and waybill numbers keep a TAB inside their quotes, so a
/// spreadsheet reads their digits as text.
bool KeepsTab(int index)
{
    // Positions in GiftExportSelect counted from 0: 6 is tids, 16 is waybill_code.
    return index == 6 || index == 16;
}

void WriteHeaders(CsvExportWriter& writer, const std::vector<GiftExportField>& fields)
{
    // Two header rows, first each field's aliasname, then its aliasname2. WritePlainCell does not
    // split names, so each field takes one column in both.
    for (const GiftExportField& field : fields)
        writer.WritePlainCell(field.aliasname);
    writer.EndRow();
    for (const GiftExportField& field : fields)
        writer.WritePlainCell(field.aliasname2);
    writer.EndRow();
}

void WriteParcel(CsvExportWriter& writer, const CppSQLite3Query& row,
                 const std::vector<GiftExportField>& fields)
{
    for (const GiftExportField& field : fields) {
        // Must be tested first, because the branches below use the index to read the row.
        if (!IsColumn(field.index)) {
            writer.WritePlainCell(field.defaulvalue);
        } else if (field.index == kGiftExportPriceIndex) {
            // NULL reads as 0 cents.
            wchar_t money[32];
            // Prices are whole cents: 1234 is written as 12.34.
            std::swprintf(money, std::size(money), L"%.2lf",
                          static_cast<double>(row.getInt64Field(field.index)) / 100);
            writer.WriteCell(money);
        } else {
            writer.WriteCell(ExportColumnText(row, field.index), KeepsTab(field.index));
        }
    }
    writer.EndRow();
}

} // namespace

const std::wstring& GiftExportSelect()
{
    // The order of these columns is fixed by the indexes above and in the fields; inserting one in
    // the middle would shift every later cell.
    static const std::wstring select =
        L"select id,express_name,goods_name,price,seller_nick,buyer_nick,tids,receiver_city,"
        L"receiver_detail,receiver_district,receiver_provice,receiver_town,receiver_mobile,"
        L"receiver_phone,receiver_name,cp_code,waybill_code,created,dbcreated from package "
        L"where id=?;";
    return select;
}

CsvExportResult RunGiftExport(const GiftExportRequest& request, CUserDB& giftDb,
                              const CStopEvent& stop, const std::function<void(size_t)>& progress)
{
    std::vector<GiftExportField> written;
    for (const GiftExportField& field : request.fields) {
        if (field.ischeck != 0)
            written.push_back(field);
    }
    CsvExportRequest csv;
    csv.path = request.path;
    csv.keys = request.ids;
    // This callback and writeRow hold references to locals of this function, which is enough
    // because the export runs before it returns.
    csv.writeHeader = [&written](CsvExportWriter& writer) { WriteHeaders(writer, written); };
    // Made once and shared by all rows, with the id as the value looked up.
    const auto lookup = MakeExportLookup(giftDb, GiftExportSelect());
    const CsvRowWriter writeRow = [&](CsvExportWriter& writer, const std::wstring& id,
                                      const std::vector<int>&) {
        lookup->Find(id, [&](const CppSQLite3Query& row) { WriteParcel(writer, row, written); });
    };
    return RunCsvExport(csv, writeRow, stop, progress);
}
