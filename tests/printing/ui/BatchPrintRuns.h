#pragma once

// Driving a batch-print window through two runs: the first ends by itself,
// 重新打印 starts the second, and 关闭 closes the window once it has ended.

#include "printing/ui/BatchPrintDialog.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DStatusBar.h"

#include <string>
#include <wx/button.h>

namespace daxtest {

/// status: the status bar's text when the second run has ended.
inline CModalDriver ReprintOnceThenClose(CBatchPrintDialog& dialog, std::wstring& status)
{
    return CModalDriver([&dialog, &status, reprinted = false]() mutable {
        // The window's buttons come after its preparation, which may run its
        // own modal loop (connecting the print component) while this waits.
        const wxButton* reprint = dialog.GetButton(CBatchPrintDialog::kReprintId);
        if (reprint == nullptr || !reprint->IsEnabled())
            return false;
        if (!reprinted) {
            reprinted = true;
            dialog.OnReprint();
            return false;
        }
        if (dialog.GetJobsFinished() < 2)
            return false;
        status = dialog.GetStatusBar()->GetStatusText(0).ToStdWstring();
        dialog.OnCancel();
        return true;
    });
}

} // namespace daxtest
