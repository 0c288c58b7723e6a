#pragma once

// CGoodsFrame: the goods window, a top-level window of its own with a
// shortcut column holding the seven-item goods tree and the goods report in
// the right column. At most one exists; OpenGoodsWindow opens it or brings
// it forward. A tree choice reaches the window as the search message
// (wParam the item number 0-6), which goes on to the report frame in the
// right column. UI thread only.

#include "ui/DSplitterWnd.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

class CWindowMessageEvent;

class CGoodsFrame : public wxFrame {
public:
    static constexpr int kTreeId = 32787;
    static constexpr int kItemCount = 7;

    /// The report frame class of the right column (none: the column stays empty).
    static void SetReportFrameClass(const wxClassInfo* frameClass);
    /// The open goods window, or null.
    static CGoodsFrame* Current();

    wxTreeCtrl* Tree() const { return m_tree; }
    CDSplitterWnd* Splitter() const { return m_splitter; }

private:
    friend void OpenGoodsWindow();
    CGoodsFrame();
    ~CGoodsFrame() override;

    void OnTreeChoice(wxTreeEvent& event);
    void OnWindowMessage(CWindowMessageEvent& event);

    CDSplitterWnd* m_splitter;
    wxTreeCtrl* m_tree;
};

/// Opens the goods window centred on three quarters of the screen, or, when
/// it is open, restores it to its normal placement and brings it to the top.
void OpenGoodsWindow();
