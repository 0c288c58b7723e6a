/*
 * Exports summary records as a header line, the detail lines and then the totals lines, all
 * through one cell-by-cell path. The records supply their own cells, and kind chooses only the
 * header. It must therefore match the records' type, or an eight-cell line would stand under a
 * three-cell header.
 */
#include "goods/SummaryCsvExport.h"

#include "goods/CsvExportWriter.h"

namespace {

void WriteLine(CsvExportWriter& writer, const std::vector<std::wstring>& cells)
{
    for (const std::wstring& cell : cells)
        writer.WritePlainCell(cell);
    writer.EndRow();
}

void WriteRecords(CsvExportWriter& writer,
                  const std::vector<std::unique_ptr<CDReportRecordBase>>& records, bool footer)
{
    for (const auto& record : records) {
        // The cast also gives null for an empty pointer, so such an entry is skipped like a record
        // of another type.
        if (const auto* summary = dynamic_cast<const CSummaryRecordBase*>(record.get()))
            WriteLine(writer, summary->CsvCells(footer));
    }
}

} // namespace

std::vector<std::wstring> SummaryCsvHeader(SummaryKind kind)
{
    if (kind == SummaryKind::Express)
        return {L"名称", L"编码", L"件数"};
    return {L"分类标题", L"分类关键词", L"商品件数", L"单价",
            L"订单数量", L"销售额",     L"优惠额",   L"手工调整金额"};
}

bool WriteSummaryCsv(const std::filesystem::path& path, SummaryKind kind,
                     const std::vector<std::unique_ptr<CDReportRecordBase>>& records,
                     const std::vector<std::unique_ptr<CDReportRecordBase>>& footers)
{
    CsvExportWriter writer;
    if (!writer.Open(path))
        return false;
    WriteLine(writer, SummaryCsvHeader(kind));
    WriteRecords(writer, records, false);
    WriteRecords(writer, footers, true);
    // The writing calls above are not checked one by one; the result of Close decides the answer.
    return writer.Close();
}
