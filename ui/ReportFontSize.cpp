/*
 * Walks a window tree recursively, applying a size above 8 to each report grid it meets.
 */
#include "ui/ReportFontSize.h"

#include "ui/DReportCtrlBase.h"

void ApplyReportFontSize(wxWindow& window, int size)
{
    if (size <= 8)
        return;
    if (auto* report = dynamic_cast<CDReportCtrlBase*>(&window))
        report->ApplyFontSize(size);
    for (wxWindow* child : window.GetChildren())
        ApplyReportFontSize(*child, size);
}
