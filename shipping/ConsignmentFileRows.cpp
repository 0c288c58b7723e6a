/*
 * Loads a consignment file into memory before the first callback, then walks its data rows on the
 * calling thread.
 */
#include "shipping/ConsignmentFileRows.h"

#include "common/ManualResetEvent.h"
#include "search/ImportTitleRow.h"

bool ForEachConsignmentRow(IJobSink& sink, const std::wstring& path, ManualResetEvent* stop,
                           const ImportMessageFn& showMessage,
                           const std::function<void(const CsvRow&)>& consignRow)
{
    CsvRowList rows;
    if (!ImportFileRows(path, showMessage, rows)) {
        sink.Log(LogSeverity::Error, kFileRowsFailedText);
        return false;
    }
    // Index 0 is the header, so an empty list or a lone header makes no call and still returns
    // true.
    for (size_t index = 1; index < rows.size(); ++index) {
        if (stop && stop->IsSet()) {
            sink.Log(LogSeverity::Error, kCancelledText);
            break;
        }
        consignRow(rows[index]);
    }
    return true;
}
