/*
 * Runs the box to its end first, then passes its result on to choose the page to open.
 */
#include "printing/ui/PrintComponentNotRunning.h"

#include "ui/TaskDialog.h"

int ShowPrintComponentNotRunning(wxWindow* parent, const PrintComponentUrlOpener& open)
{
    CTaskDialog dialog(parent, PrintComponentNotRunningText(kNotRunningBatchPrintContent, false));
    const int result = dialog.ShowModal();
    OpenPrintComponentPage(result, open);
    return result;
}
