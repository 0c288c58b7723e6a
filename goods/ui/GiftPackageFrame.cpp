/*
 * Keeps one current gift history window and wires its two columns together. The constructor builds
 * the shortcut bar and the list frame inside one splitter, then listens for window messages:
 * searches go on to the list, and the bar's notifications go to the column object. A static
 * pointer names the current window, so opening again raises it instead of making a second.
 */
#include "goods/ui/GiftPackageFrame.h"

#include "common/WindowMessages.h"
#include "goods/GiftSearchParam.h"
#include "goods/ui/GiftReportFrame.h"
#include "goods/ui/GiftSearchOptionPane.h"
#include "goods/ui/GiftShortcutBar.h"
#include "ui/DSplitterWnd.h"
#include "ui/ShortcutColumn.h"
#include "ui/TopLevelPlacement.h"
#include "ui/WindowCall.h"

#include <wx/sizer.h>

namespace {

CGiftPackageFrame* s_existing = nullptr;

} // namespace

CGiftPackageFrame* CGiftPackageFrame::Existing()
{
    return s_existing;
}

CGiftPackageFrame::CGiftPackageFrame()
    : wxFrame(nullptr, wxID_ANY, L"发货历史订单", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN)
{
    m_splitter = new CDSplitterWnd(this);
    CreateShortcutBar();
    m_splitter->SetLeftPane(m_bar);
    m_splitter->CreatePaneFrame(wxCLASSINFO(CGiftReportFrame), 0, 0);
    // Column 0 is 250 pixels wide.
    m_column = std::make_unique<CShortcutColumn>(*m_splitter);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);

    // Bound after m_column is made, so a notification cannot reach OnShortcutBarNotify while that
    // pointer is still null.
    Bind(DAX_EVT_WINDOW_MESSAGE, &CGiftPackageFrame::OnWindowMessage, this);
    // Forgotten at once: opening again makes a fresh window even before this
    // one is deleted.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        if (s_existing == this)
            s_existing = nullptr;
        Destroy();
    });
    s_existing = this;
}

CGiftPackageFrame::~CGiftPackageFrame()
{
    // Covers a frame that is destroyed without a close event. The comparison matters because a
    // newer window may already have taken the pointer.
    if (s_existing == this)
        s_existing = nullptr;
}

void CGiftPackageFrame::CreateShortcutBar()
{
    m_bar = new CGiftShortcutBar(m_splitter);
    m_bar->SetTargetWnd(this);
    m_searchPane = new CGiftSearchShortcutPane;
    m_searchPane->Create(m_bar, [this](wxWindow* pane) {
        m_form = new CGiftSearchOptionPane(pane, CurrentGiftSearchPaneServices());
        return m_form;
    });
    m_precisePane = new CGiftPreciseSearchShortcutPane;
    m_precisePane->Create(m_bar);
    m_bar->AddPane(m_searchPane);
    m_bar->AddPane(m_precisePane);
    m_bar->SelectPane(m_searchPane);
}

CGiftReportFrame* CGiftPackageFrame::ReportFrame() const
{
    return dynamic_cast<CGiftReportFrame*>(m_splitter->PaneFrame());
}

long CGiftPackageFrame::OnShortcutBarNotify(int code)
{
    return m_column->OnNotify(code);
}

void CGiftPackageFrame::OnWindowMessage(CWindowMessageEvent& event)
{
    switch (event.Message()) {
    case WindowMessage::ShortcutBarNotify:
        event.SetResult(OnShortcutBarNotify(static_cast<int>(event.WParam())));
        return;
    case WindowMessage::SearchRecord:
        // WParam carries the address of the sender's GiftSearchParam, which must stay valid until
        // this handler returns. Without a list frame the search is dropped, yet still answered
        // with 0.
        if (CGiftReportFrame* list = ReportFrame())
            list->LoadRows(*reinterpret_cast<const GiftSearchParam*>(event.WParam()));
        event.SetResult(0);
        return;
    default:
        event.Skip();
    }
}

void OpenGiftHistoryFrame()
{
    if (CGiftPackageFrame* open = CGiftPackageFrame::Existing()) {
        RestoreAndRaise(*open);
        return;
    }
    // Not deleted here: the Destroy in the close handler ends its life.
    auto* frame = new CGiftPackageFrame();
    PlaceOnCentredScreenRect(*frame);
    frame->Show();
    frame->Raise();
}
