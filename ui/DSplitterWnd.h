#pragma once

// CDSplitterWnd: the splitter of the workspace and list frames. The left pane
// is the owner's (a shortcut bar); the right pane holds a CDPaneFrame that can
// be created, switched and replaced. Columns never collapse: no drag makes one
// narrower than 32 pixels. UI thread only.

#include "ui/DPaneFrame.h"

#include <wx/splitter.h>

class CDSplitterWnd : public wxSplitterWindow {
public:
    static constexpr int kMinColumnWidth = 32;

    CDSplitterWnd(wxWindow* parent, wxWindowID id = wxID_ANY);

    /// The left pane; set before the first pane frame.
    void SetLeftPane(wxWindow* pane);
    /// The frame in the right pane, or null.
    CDPaneFrame* PaneFrame() const;

    /// The width column gets for a drag to x (in the column's own coordinates): never below 32.
    int TrackColumnSize(int x, int column) const;
    bool OnSashPositionChange(int newSashPosition) override;

    /// Creates a frame of the class in the right pane; when both sizes are
    /// positive the right column gets that width. False when the object or its
    /// window cannot be made.
    bool CreatePaneFrame(const wxClassInfo* frameClass, int rowHeight, int columnWidth);
    /// Shows frame in the right pane instead of the one there, which it
    /// returns (hidden, id 0); null when frame is already shown.
    CDPaneFrame* SwitchPaneFrame(CDPaneFrame* frame);
    /// Creates a frame of the class in place of the shown one, which it returns
    /// hidden (the caller keeps or destroys it); null when the shown frame is
    /// already of that class or creation fails.
    CDPaneFrame* ReplacePaneFrame(const wxClassInfo* frameClass);

private:
    CDPaneFrame* MakeFrame(const wxClassInfo* frameClass, wxWindowID id);
    void PutInPane(CDPaneFrame* frame);
    wxWindow* m_leftPane = nullptr;
};
