#include "trades/ui/TradeReportFrame.h"

#include "trades/ListQueryBuilders.h"
#include "trades/TradeListColumns.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/TradeInfoView.h"
#include "trades/ui/TradeReportView.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTradeReportFrame, CDReportFrameBase);

CTradeReportFrame::CTradeReportFrame()
{
    ToolbarButtonMask() |= MaskHide;
    Bind(wxEVT_UPDATE_UI, &CTradeReportFrame::OnUpdateHide, this, ReportFrameCommand::Hide);
}

std::wstring CTradeReportFrame::BuildQueryCondition(const TradeSearchParam& search)
{
    return BuildTradeQueryCondition(search);
}

void CTradeReportFrame::LoadRows(const TradeSearchParam& search)
{
    if (GetView())
        LoadStatement(BuildTradeListStatement(search));
}

CTradeInfoView* CTradeReportFrame::GetTradeInfoView() const
{
    return static_cast<CTradeInfoView*>(GetDetailWindow());
}

void CTradeReportFrame::ShowTradeDetail(const std::wstring& tid)
{
    if (CTradeInfoView* view = GetTradeInfoView())
        view->ShowTradeByTid(tid);
}

wxWindow* CTradeReportFrame::CreateDetailView(wxWindow* parent)
{
    auto* view = new CTradeInfoView(GetListWindowServices().detailServices());
    if (!view->Create(parent)) {
        delete view;
        return nullptr;
    }
    return view;
}

std::vector<ListMenuItem> CTradeReportFrame::ContextMenuItems() const
{
    return {{ListMenuCommand::TickSelected, L"勾选选择"},
            {0, nullptr},
            {ListMenuCommand::CopyTids, L"复制订单号(多选)"},
            {ListMenuCommand::CopyOuterIids, L"复制货号(多选)"}};
}

int CTradeReportFrame::CopyColumnOfCommand(int command) const
{
    switch (command) {
    case ListMenuCommand::CopyTids:
        return TradeListColumnId::Tid;
    case ListMenuCommand::CopyOuterIids:
        return TradeListColumnId::OuterIids;
    default:
        return 0;
    }
}

CDReportDBViewBase* CTradeReportFrame::NewReportView()
{
    return new CTradeReportView;
}

void CTradeReportFrame::OnUpdateHide(wxUpdateUIEvent& event)
{
    // Hiding trades is one of the list's commands, which this build lacks.
    event.Enable(false);
}
