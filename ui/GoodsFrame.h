#pragma once

// CGoodsFrame: the goods window, a top-level window of its own with a
// shortcut bar holding the pane "操作" with the seven-item goods tree, and
// the goods report in the right column. At most one exists; OpenGoodsWindow
// opens it or brings it forward. A tree choice reaches the window as the
// search message (wParam the item number 0-6), which goes on to the report
// frame in the right column. UI thread only.

#include "ui/DShortcutBar.h"
#include "ui/DSplitterWnd.h"

#include <memory>
#include <wx/frame.h>
#include <wx/treectrl.h>

class CWindowMessageEvent;
class CShortcutColumn;

/// The pane "操作": the tree "销售宝贝报表显示" of the seven goods reports.
/// A selection change or a double click sends the caret item's number to
/// the bar's target window.
class CGoodsShortcutPane : public CDShortcutBarPane {
public:
    static constexpr int kTreeId = 32787;
    static constexpr int kItemCount = 7;

    bool Create(CDShortcutBar* bar);
    wxTreeCtrl* Tree() const { return m_tree; }

protected:
    void OnNotify(wxTreeEvent& event) override;

private:
    wxTreeCtrl* m_tree = nullptr;
};

class CGoodsFrame : public wxFrame {
public:
    /// The report frame class of the right column (none: the column stays empty).
    static void SetReportFrameClass(const wxClassInfo* frameClass);
    /// The open goods window, or null.
    static CGoodsFrame* Current();

    wxTreeCtrl* Tree() const { return m_pane->Tree(); }
    CDShortcutBar* ShortcutBar() const { return m_bar; }
    CDSplitterWnd* Splitter() const { return m_splitter; }
    CShortcutColumn& Column() const { return *m_column; }

private:
    friend void OpenGoodsWindow();
    CGoodsFrame();
    ~CGoodsFrame() override;

    void OnWindowMessage(CWindowMessageEvent& event);

    CDSplitterWnd* m_splitter;
    std::unique_ptr<CShortcutColumn> m_column;
    CDShortcutBar* m_bar;
    CGoodsShortcutPane* m_pane;
};

/// Opens the goods window centred on three quarters of the screen, or, when
/// it is open, restores it to its normal placement and brings it to the top.
void OpenGoodsWindow();
