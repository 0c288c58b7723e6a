#pragma once

// Driving a batch-print window through two runs: the first ends by itself,
// 重新打印 starts the second, and 关闭 closes the window once it has ended;
// or the first is paused and 继续打印 starts the second.

#include "printing/ui/BatchPrintDialog.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DStatusBar.h"

#include <functional>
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

/// atPause runs once the first run has stopped for a pause, before 继续打印.
inline CModalDriver ResumeAfterPause(CBatchPrintDialog& dialog, std::function<void()> atPause)
{
    return CModalDriver([&dialog, atPause = std::move(atPause)] {
        if (dialog.GetJobsFinished() != 1 ||
            !dialog.GetButton(CBatchPrintDialog::kResumeId)->IsEnabled())
            return false;
        atPause();
        dialog.OnResume();
        return true;
    });
}

} // namespace daxtest
