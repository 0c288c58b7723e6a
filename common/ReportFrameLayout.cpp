#include "common/ReportFrameLayout.h"

#include <algorithm>

ReportFrameColumns ResizeReportFrameColumns(int lastWidth, int newWidth, int panelWidth,
                                            int listWidth)
{
    if (newWidth > lastWidth)
        panelWidth = panelWidth <= 0 ? kReportFramePanelWidth : lastWidth - listWidth;
    else if (newWidth < lastWidth && (panelWidth <= 0 || panelWidth >= newWidth))
        panelWidth = kReportFramePanelWidth;
    // The list keeps its minimum while the frame is wide enough for it.
    int list = std::max(newWidth - panelWidth, std::min(kReportFrameListMinWidth, newWidth));
    return {panelWidth, std::max(0, list)};
}
