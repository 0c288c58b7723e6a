#pragma once

// The shortcut bar's column of a workspace or of the goods window: the bar's
// notification (WindowMessage::ShortcutBarNotify) with its minimise button
// toggles the column between 250 and 32 pixels; selection changes and right
// clicks are let through. UI thread only.

class CDSplitterWnd;

class CShortcutColumn {
public:
    /// The notification codes.
    static constexpr int kSelectionChanging = 1;
    static constexpr int kRightClick = 2;
    static constexpr int kMinimiseButton = 4;

    /// Gives the splitter's left column its open width.
    explicit CShortcutColumn(CDSplitterWnd& splitter);

    /// 1 for the three codes above (the minimise button toggles the width and
    /// lays the splitter out again), 0 for any other.
    long OnNotify(int code);
    bool IsMinimised() const { return m_minimised; }

private:
    void SetWidth(int width);

    CDSplitterWnd& m_splitter;
    bool m_minimised = false;
};
