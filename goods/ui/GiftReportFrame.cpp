/*
 * Shows the gift parcels and offers the export and the site link beside them. A search is turned
 * into an SQL statement and handed with the gift database to the view, which does the loading.
 * Databases, dialogs and the browser are reached through the shared GiftListServices, and its
 * optional functions are tested before they are called. Clicks in the task panel are deferred,
 * then run the export or open the site.
 */
#include "goods/ui/GiftReportFrame.h"

#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "goods/GiftReportQuery.h"
#include "goods/ui/GiftReportServices.h"
#include "goods/ui/GiftReportView.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WorkspaceServices.h"

#include <wx/msgdlg.h>

wxIMPLEMENT_DYNAMIC_CLASS(CGiftReportFrame, CDReportFrameBase);

namespace {

constexpr int kExportGroupId = 3;
constexpr int kOtherGroupId = 6;
constexpr int kButtonHeight = 28;

} // namespace

CGiftReportFrame::CGiftReportFrame()
{
    // No "显示图": the parcels have no pictures to show.
    ToolbarButtonMask() &= ~std::uint32_t(MaskPreview);
}

bool CGiftReportFrame::CreateFrame(wxWindow* parent, wxWindowID id)
{
    if (!CDReportFrameBase::CreateFrame(parent, id))
        return false;
    // Comes after the base class has made the frame, because LoadRows needs the view and would
    // return without loading anything if there were none.
    LoadRows(DefaultGiftSearchParam(SearchPageSize()));
    return true;
}

std::wstring CGiftReportFrame::BuildQueryCondition(const GiftSearchParam& search)
{
    return BuildGiftQueryCondition(search);
}

void CGiftReportFrame::LoadRows(const GiftSearchParam& search)
{
    CGiftReportView* view = GetGiftView();
    if (!view)
        return;
    const GiftListServices& services = GetGiftListServices();
    // Asked for on each load rather than kept. It is null when the service is not set or cannot
    // open the database, and that null is passed on to the view.
    CUserDB* giftDB = services.giftDB ? services.giftDB() : nullptr;
    view->LoadRecords(giftDB, BuildGiftListStatement(search), false);
}

CGiftReportView* CGiftReportFrame::GetGiftView() const
{
    return dynamic_cast<CGiftReportView*>(GetView());
}

CDReportCtrlBase* CGiftReportFrame::GetReportCtrl() const
{
    CGiftReportView* view = GetGiftView();
    return view ? &view->GetReportCtrl() : nullptr;
}

CDReportDBViewBase* CGiftReportFrame::CreateReportView(wxWindow* splitter)
{
    auto* view = new CGiftReportView;
    // Until Create succeeds the view belongs to this method, so a failed one is deleted here and
    // the caller gets null.
    if (!view->Create(splitter)) {
        delete view;
        return nullptr;
    }
    return view;
}

void CGiftReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    const GiftListServices& services = GetGiftListServices();
    // Called only for its effect of opening the database; the result is not needed here.
    if (services.giftDB)
        services.giftDB();
    CDTaskPanelGroup* exports = taskPanel.AddGroup(wxString(L"数据导出"), kExportGroupId);
    auto* button = new CTaskPanelButtonItem;
    // The button is deleted here only when Create fails; after success it is left to its group.
    if (button->Create(exports, wxString(L"导出CSV"), wxRect(0, 0, 120, kButtonHeight),
                       kExportCsvItem))
        button->SetToolTip(wxString(L"导出勾选的订单"));
    else
        delete button;
    CDTaskPanelGroup* others = taskPanel.AddGroup(wxString(L"其他操作"), kOtherGroupId);
    auto link = std::make_unique<CTaskPanelLinkItem>(kOpenSiteItem, wxString(L"打开网站"),
                                                     wxString(L"在浏览器中打开网站页面"));
    link->SetTextColor(*wxBLUE);
    others->AddItem(std::move(link));
}

bool CGiftReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    // The dialogs open once the click that asked for them is over.
    if (item && item->GetID() == kExportCsvItem)
        CallAfter([this] { ExportTickedRows(); });
    else if (item && item->GetID() == kOpenSiteItem)
        CallAfter([this] { OpenGiftSite(); });
    // Reports the click as handled even for a null item or an id not listed above.
    return true;
}

void CGiftReportFrame::ExportTickedRows()
{
    const GiftListServices& services = GetGiftListServices();
    if (!services.chooseExportPath || !services.exportRows)
        return;
    const wxString path = services.chooseExportPath(*this);
    if (path.empty())
        return;
    std::vector<std::wstring> keys;
    // Ticks are read after the file dialog has closed, so they are the ones set at that moment.
    // With no view or no ticks the export still gets the path, with an empty key list.
    if (CDReportDBViewBase* view = GetView())
        view->GetTickedKeys(keys);
    services.exportRows(*this, path, std::move(keys));
}

void CGiftReportFrame::OpenGiftSite()
{
    const GiftListServices& services = GetGiftListServices();
    const std::wstring weburl = services.serverInfo ? services.serverInfo().weburl : L"";
    if (weburl.empty()) {
        if (services.messageBox)
            services.messageBox(*this, wxString(L"你还没有绑定账号，请先绑定账号"),
                                wxOK | wxICON_WARNING);
        return;
    }
    // OpenUrl takes http and https addresses only; say so for anything else.
    if (services.openUrl && !services.openUrl(WideToUtf8A(weburl)) && services.messageBox)
        services.messageBox(*this, wxString(L"无法打开网站页面：") + wxString(weburl),
                            wxOK | wxICON_WARNING);
}
