#include "common/ReportFrameLayout.h"

#include <algorithm>

ReportFrameColumns ResizeReportFrameColumns(int lastWidth, int newWidth, int panelWidth,
                                            int listWidth)
{
    if (newWidth > lastWidth) {
        // A panel squeezed by a frame too narrow for it and the list's minimum
        // is not a width the user chose: it gets its stored width back.
        const int shown = lastWidth - listWidth;
        const bool squeezed =
            listWidth <= std::min(kReportFrameListMinWidth, lastWidth) && shown < panelWidth;
        panelWidth = panelWidth <= 0 ? kReportFramePanelWidth : squeezed ? panelWidth : shown;
    } else if (newWidth < lastWidth && (panelWidth <= 0 || panelWidth >= newWidth))
        panelWidth = kReportFramePanelWidth;
    // The list keeps its minimum while the frame is wide enough for it.
    int list = std::max(newWidth - panelWidth, std::min(kReportFrameListMinWidth, newWidth));
    return {panelWidth, std::max(0, list)};
}
