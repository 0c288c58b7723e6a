#pragma once

// The column widths of a list frame (the list on the left, the task panel on
// the right) after its client width changed. Growing keeps the width the
// user gave the panel; shrinking below the panel's width, or a panel width
// not yet known, gives the panel 180 pixels. GUI-free.

struct ReportFrameColumns {
    int panelWidth; ///< stored task-panel width
    int listWidth;  ///< width of the list column
};

inline constexpr int kReportFramePanelWidth = 180;
inline constexpr int kReportFrameListMinWidth = 200;

/// lastWidth: client width at the last resize; listWidth: the list column's
/// current width (the user may have dragged the splitter since).
ReportFrameColumns ResizeReportFrameColumns(int lastWidth, int newWidth, int panelWidth,
                                            int listWidth);
