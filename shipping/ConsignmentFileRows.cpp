#include "shipping/ConsignmentFileRows.h"

#include "common/ImportCSVFileManage.h"
#include "common/ManualResetEvent.h"

bool ForEachConsignmentRow(IJobSink& sink, const std::wstring& path, ManualResetEvent* stop,
                           const ImportMessageFn& showMessage,
                           const std::function<void(const CsvRow&)>& consignRow)
{
    CImportCSVFileManage importer(showMessage);
    if (!importer.ImportFile(path)) {
        sink.Log(LogSeverity::Error, kFileRowsFailedText);
        return false;
    }
    const CsvRowList& rows = importer.ImportedRows();
    for (size_t index = 1; index < rows.size(); ++index) {
        if (stop && stop->IsSet()) {
            sink.Log(LogSeverity::Error, kCancelledText);
            break;
        }
        consignRow(rows[index]);
    }
    return true;
}
