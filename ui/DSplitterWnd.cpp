/*
 * Keeps a frame in the right pane beside the owner's left pane and holds both columns to a minimum
 * width. CreatePaneFrame and ReplacePaneFrame build a frame through MakeFrame, SwitchPaneFrame
 * takes a ready one, and all three seat it with PutInPane. The current frame is not stored:
 * PaneFrame reads it back from the splitter, so the old frame must be fetched before PutInPane
 * runs.
 */
#include "ui/DSplitterWnd.h"

#include "common/Log.h"

#include <algorithm>
#include <memory>

namespace {
constexpr wxWindowID kPaneFrameId = 0x6901; // pane (0,1); wx ids stay below 32768
} // namespace

CDSplitterWnd::CDSplitterWnd(wxWindow* parent, wxWindowID id)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH)
{
    // A minimum above zero also stops wxSplitterWindow from unsplitting when the sash is dragged
    // to an edge.
    SetMinimumPaneSize(kMinColumnWidth);
}

void CDSplitterWnd::SetLeftPane(wxWindow* pane)
{
    m_leftPane = pane;
    if (!GetWindow1())
        Initialize(pane);
}

CDPaneFrame* CDSplitterWnd::PaneFrame() const
{
    return IsSplit() ? dynamic_cast<CDPaneFrame*>(GetWindow2()) : nullptr;
}

int CDSplitterWnd::TrackColumnSize(int x, int column) const
{
    return std::max(x, kMinColumnWidth);
}

bool CDSplitterWnd::OnSashPositionChange(int newSashPosition)
{
    // The sash position is column 0's width; column 1 keeps the rest.
    int total = GetClientSize().x - GetSashSize();
    int left = TrackColumnSize(newSashPosition, 0);
    // With a total of 500, a drag to 490 leaves 10 for the right column, which is raised to 32, so
    // the sash goes to 468. When the total cannot hold two minimums, the left column keeps its 32.
    int right = TrackColumnSize(total - left, 1);
    left = std::max(kMinColumnWidth, total - right);
    if (left != newSashPosition) {
        SetSashPosition(left);
        return false;
    }
    return wxSplitterWindow::OnSashPositionChange(newSashPosition);
}

CDPaneFrame* CDSplitterWnd::MakeFrame(const wxClassInfo* frameClass, wxWindowID id)
{
    // Any exception while making the frame is a failed creation.
    try {
        std::unique_ptr<wxObject> object(frameClass ? frameClass->CreateObject() : nullptr);
        auto* frame = dynamic_cast<CDPaneFrame*>(object.get());
        if (!frame)
            return nullptr;
        // From here the parent window is to own the frame, so the smart pointer lets go; a failed
        // creation deletes it by hand.
        object.release();
        if (!frame->CreateFrame(this, id)) {
            delete frame;
            return nullptr;
        }
        return frame;
    } catch (const std::exception& e) {
        LogError("cannot create a pane frame: %s", e.what());
    } catch (...) {
        LogError("cannot create a pane frame");
    }
    return nullptr;
}

void CDSplitterWnd::PutInPane(CDPaneFrame* frame)
{
    // ReplaceWindow neither hides nor deletes the old frame, so the switch and replace methods
    // hide it themselves.
    if (CDPaneFrame* old = PaneFrame())
        ReplaceWindow(old, frame);
    else if (m_leftPane)
        SplitVertically(m_leftPane, frame);
    else
        Initialize(frame);
}

bool CDSplitterWnd::CreatePaneFrame(const wxClassInfo* frameClass, int rowHeight, int columnWidth)
{
    CDPaneFrame* frame = MakeFrame(frameClass, kPaneFrameId);
    if (!frame)
        return false;
    PutInPane(frame);
    // The sash counts from the left, so the right width is subtracted: client 1000, sash 5 and
    // column 300 give 695.
    if (rowHeight > 0 && columnWidth > 0 && IsSplit())
        SetSashPosition(std::max(kMinColumnWidth, GetClientSize().x - GetSashSize() - columnWidth));
    frame->OnInitialUpdate();
    frame->Show();
    frame->Update();
    return true;
}

CDPaneFrame* CDSplitterWnd::SwitchPaneFrame(CDPaneFrame* frame)
{
    CDPaneFrame* old = PaneFrame();
    if (!frame || frame == old)
        return nullptr;
    if (old) {
        // The new frame takes over the pane's id, read before the old one is reset, so the two
        // siblings never share it.
        frame->SetId(old->GetId());
        old->SetId(0);
    }
    PutInPane(frame);
    if (old)
        old->Hide();
    frame->Show();
    UpdateSize();
    return old;
}

CDPaneFrame* CDSplitterWnd::ReplacePaneFrame(const wxClassInfo* frameClass)
{
    CDPaneFrame* old = PaneFrame();
    if (!frameClass || (old && old->IsKindOf(frameClass)))
        return nullptr;
    wxWindowID id = old ? old->GetId() : kPaneFrameId;
    int sash = GetSashPosition();
    // Made while the old frame is still in place, so a failure leaves the pane as it was.
    CDPaneFrame* frame = MakeFrame(frameClass, id);
    if (!frame)
        return nullptr;
    PutInPane(frame);
    if (old) {
        old->Hide();
        old->SetId(0);
    }
    if (sash >= 0 && IsSplit())
        SetSashPosition(sash);
    UpdateSize();
    frame->OnInitialUpdate();
    frame->Show();
    frame->Update();
    return old;
}
