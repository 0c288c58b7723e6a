#include "ui/GoodsFrame.h"

#include "common/CommandIds.h"
#include "common/MainFrameCommands.h"
#include "common/SystemHelpers.h"
#include "common/WindowMessages.h"
#include "ui/WindowCall.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

namespace {

CGoodsFrame* s_current = nullptr;
const wxClassInfo* s_reportFrameClass = nullptr;

constexpr const wchar_t* kTreeItems[CGoodsFrame::kItemCount] = {
    L"待发货&未设置短标题的宝贝", L"待发货的宝贝",   L"最近七天销售的宝贝", L"最近半个月销售的宝贝",
    L"最近一个月销售的宝贝",      L"全部销售的宝贝", L"没有短标题的宝贝"};

// The item's number travels as its tree data.
class CGoodsItemData : public wxTreeItemData {
public:
    explicit CGoodsItemData(int number) : m_number(number) {}
    int m_number;
};

} // namespace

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
    const int widths[] = {-1, 50, 50, 50};
    status->SetStatusWidths(4, widths);
    status->SetStatusText("CAP", 1);
    status->SetStatusText("NUM", 2);
    status->SetStatusText("SCRL", 3);

    m_splitter = new CDSplitterWnd(this);
    auto* column = new wxPanel(m_splitter, wxID_ANY);
    column->SetName(L"销售商品管理导航");
    m_tree = new wxTreeCtrl(column, WxIdOfCommand(kTreeId), wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    const wxTreeItemId root = m_tree->AddRoot(L"销售宝贝报表显示");
    for (int number = 0; number < kItemCount; ++number)
        m_tree->AppendItem(root, kTreeItems[number], 1, 1, new CGoodsItemData(number));
    auto* columnSizer = new wxBoxSizer(wxVERTICAL);
    columnSizer->Add(m_tree, 1, wxEXPAND);
    column->SetSizer(columnSizer);
    m_splitter->SetLeftPane(column);
    if (s_reportFrameClass)
        m_splitter->CreatePaneFrame(s_reportFrameClass, 0, 0);
    m_splitter->SetSashPosition(kShortcutColumnWidth);

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CGoodsFrame::OnTreeChoice, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CGoodsFrame::OnTreeChoice, this);
    Bind(DAX_EVT_WINDOW_MESSAGE, &CGoodsFrame::OnWindowMessage, this);
    s_current = this;
}

CGoodsFrame::~CGoodsFrame()
{
    if (s_current == this)
        s_current = nullptr;
}

void CGoodsFrame::OnTreeChoice(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || CommandOfWxId(event.GetId()) != kTreeId)
        return;
    auto* data = dynamic_cast<CGoodsItemData*>(m_tree->GetItemData(item));
    if (!data)
        return;
    CWindowMessageEvent message(WindowMessage::SearchRecord, data->m_number, 0);
    DeliverWindowMessage(*this, message);
}

void CGoodsFrame::OnWindowMessage(CWindowMessageEvent& event)
{
    if (event.Message() != WindowMessage::SearchRecord) {
        event.Skip();
        return;
    }
    // The report frame runs the query of the item number.
    if (CDPaneFrame* report = m_splitter->PaneFrame()) {
        CWindowMessageEvent query(WindowMessage::SearchRecord, event.WParam(), 0);
        DeliverWindowMessage(*report, query);
    }
    event.SetResult(0);
}

void OpenGoodsWindow()
{
    if (CGoodsFrame* open = CGoodsFrame::Current()) {
        open->Iconize(false);
        open->Maximize(false);
        open->Show();
        open->Raise();
        return;
    }
    auto* frame = new CGoodsFrame();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const ScreenRect rect = GetCenteredScreenRect(screen.GetWidth(), screen.GetHeight());
    frame->SetSize(screen.GetLeft() + rect.left, screen.GetTop() + rect.top, rect.right - rect.left,
                   rect.bottom - rect.top);
    frame->Show();
    frame->Raise();
}
