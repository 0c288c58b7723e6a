/*
 * Builds a window with a navigation tree beside a report frame and passes the number of the chosen
 * tree item to the report. The pane hands the number to SendSearchRecord, and the frame, which is
 * the bar's target window, forwards a SearchRecord message to the report frame if there is one.
 * s_current names the open window, so OpenGoodsWindow raises it instead of building a second. The
 * report frame's class must be set before the window is constructed, because only the constructor
 * reads it.
 */
#include "ui/GoodsFrame.h"

#include "common/CommandIds.h"
#include "common/WindowMessages.h"
#include "ui/ShortcutColumn.h"
#include "ui/TopLevelPlacement.h"
#include "ui/WindowCall.h"

#include <algorithm>
#include <wx/sizer.h>
#include <wx/statusbr.h>

namespace {

CGoodsFrame* s_current = nullptr;
const wxClassInfo* s_reportFrameClass = nullptr;
constexpr int kKeyFieldMargin = 16;

// A text's position here is the number its item sends, so reordering the list changes what each
// entry asks for.
constexpr const wchar_t* kTreeItems[CGoodsShortcutPane::kItemCount] = {
    L"待发货&未设置短标题的宝贝", L"待发货的宝贝",   L"最近七天销售的宝贝", L"最近半个月销售的宝贝",
    L"最近一个月销售的宝贝",      L"全部销售的宝贝", L"没有短标题的宝贝"};

// The item's number travels as its tree data.
class CGoodsItemData : public wxTreeItemData {
public:
    explicit CGoodsItemData(int number) : m_number(number) {}
    int m_number;
};

} // namespace

bool CGoodsShortcutPane::Create(CDShortcutBar* bar)
{
    if (!CDShortcutBarPane::Create(bar, L"操作"))
        return false;
    m_tree = new wxTreeCtrl(this, WxIdOfCommand(kTreeId), wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    const wxTreeItemId root = m_tree->AddRoot(L"销售宝贝报表显示");
    // The tree owns the item data and deletes it with the item.
    for (int number = 0; number < kItemCount; ++number)
        m_tree->AppendItem(root, kTreeItems[number], 1, 1, new CGoodsItemData(number));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

void CGoodsShortcutPane::OnNotify(wxTreeEvent& event)
{
    // The tree was created with the wx id made from kTreeId, so the event's id is mapped back
    // before the comparison.
    if (CommandOfWxId(event.GetId()) != kTreeId)
        return;
    // The caret item, not the event's: a double click acts on the item the
    // user sees chosen.
    const wxTreeItemId item = m_tree->GetFocusedItem();
    if (!item.IsOk())
        return;
    // An item without this data, such as the hidden root, sends nothing.
    if (auto* data = dynamic_cast<CGoodsItemData*>(m_tree->GetItemData(item)))
        SendSearchRecord(static_cast<std::uintptr_t>(data->m_number));
}

void CGoodsFrame::SetReportFrameClass(const wxClassInfo* frameClass)
{
    s_reportFrameClass = frameClass;
}

CGoodsFrame* CGoodsFrame::Current()
{
    return s_current;
}

CGoodsFrame::CGoodsFrame()
    : wxFrame(nullptr, wxID_ANY, L"销售宝贝管理窗口", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN)
{
    auto* status = CreateStatusBar(4);
    // The key fields are as wide as their widest text, with the field's margins.
    const wxString keys[] = {"CAP", "NUM", "SCRL"};
    int keyWidth = 0;
    for (const wxString& key : keys)
        keyWidth = std::max(keyWidth, status->GetTextExtent(key).GetWidth());
    keyWidth += status->FromDIP(kKeyFieldMargin);
    // A negative width is a share of the space left over, so the first field takes all that the
    // three key fields leave.
    const int widths[] = {-1, keyWidth, keyWidth, keyWidth};
    status->SetStatusWidths(4, widths);
    for (int field = 1; field <= 3; ++field)
        status->SetStatusText(keys[field - 1], field);

    m_splitter = new CDSplitterWnd(this);
    m_bar = new CDShortcutBar(m_splitter);
    m_bar->SetName(L"销售商品管理导航");
    m_bar->SetTargetWnd(this);
    m_pane = new CGoodsShortcutPane;
    m_pane->Create(m_bar);
    m_bar->AddPane(m_pane);
    m_splitter->SetLeftPane(m_bar);
    if (s_reportFrameClass)
        m_splitter->CreatePaneFrame(s_reportFrameClass, 0, 0);
    // OnWindowMessage uses the column without a null test, so it must exist before the binding
    // below.
    m_column = std::make_unique<CShortcutColumn>(*m_splitter);

    Bind(DAX_EVT_WINDOW_MESSAGE, &CGoodsFrame::OnWindowMessage, this);
    // Forgotten at once: the command opens a fresh window even before this
    // one is deleted.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        if (s_current == this)
            s_current = nullptr;
        Destroy();
    });
    s_current = this;
}

CGoodsFrame::~CGoodsFrame()
{
    // A newer window may be current by the time this one is deleted: closing A clears the pointer,
    // opening B sets it, and A's destructor must then leave B in place.
    if (s_current == this)
        s_current = nullptr;
}

void CGoodsFrame::OnWindowMessage(CWindowMessageEvent& event)
{
    if (event.Message() == WindowMessage::ShortcutBarNotify) {
        event.SetResult(m_column->OnNotify(static_cast<int>(event.WParam())));
        return;
    }
    if (event.Message() != WindowMessage::SearchRecord) {
        event.Skip();
        return;
    }
    // The report frame runs the query of the item number.
    if (CDPaneFrame* report = m_splitter->PaneFrame()) {
        // The report gets an event of its own, so its result does not travel back; the sender gets
        // 0 with or without a report frame.
        CWindowMessageEvent query(WindowMessage::SearchRecord, event.WParam(), 0);
        DeliverWindowMessage(*report, query);
    }
    event.SetResult(0);
}

void OpenGoodsWindow()
{
    if (CGoodsFrame* open = CGoodsFrame::Current()) {
        RestoreAndRaise(*open);
        return;
    }
    // Nothing here deletes the frame, since its close handler calls Destroy. The constructor has
    // already made it the current window.
    auto* frame = new CGoodsFrame();
    // Placed before Show, so the window does not first appear somewhere else and then jump.
    PlaceOnCentredScreenRect(*frame);
    frame->Show();
    frame->Raise();
}
