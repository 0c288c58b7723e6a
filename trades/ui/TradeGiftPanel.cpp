/*
 * Builds the gift group of a task panel and keeps its texts in step with the gift client and the
 * stored defaults. Create fills the group with the unbound texts and, when an authorization is
 * stored, starts a worker that renews the binding; OnSilentBindingDone takes the result back on
 * the UI thread. Clicks come in through OnItemClick and OnGiftConsign, and the dialogs they open
 * share m_express and m_sender. Create must run first, since the text updates work on the item
 * pointers it stores.
 */
#include "trades/ui/TradeGiftPanel.h"

#include "common/AppUserList.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "goods/GiftSiteClient.h"
#include "goods/ui/GiftBindDialogs.h"
#include "goods/ui/GiftPackageFrame.h"
#include "goods/ui/GiftSendConsignmentDlg.h"
#include "goods/ui/GiftSupplementDialogs.h"
#include "platform/SystemSettings.h"
#include "trades/ui/ListWindowServices.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"

#include <thread>

CTradeGiftPanel::CTradeGiftPanel(TradeGiftPanelHost host, GiftSiteClient& client,
                                 std::function<CUserDB*()> giftDB)
    : m_host(std::move(host)), m_client(client), m_giftDB(std::move(giftDB))
{
}

// The items belong to the task panel's group; the panel goes with the frame.
CTradeGiftPanel::~CTradeGiftPanel()
{
    // A gift site that does not answer must not hold the exit: the renewal's
    // request ends at the stop, and the thread with it.
    m_stopBinding.Set();
    // Create may have returned without starting a thread, and joining one that is not joinable
    // throws. The join must end before the members go, because the worker holds a reference to
    // m_stopBinding.
    if (m_bindingThread.joinable())
        m_bindingThread.join();
}

void CTradeGiftPanel::Create(CDTaskPanel& panel)
{
    // The getter may be empty or give null. The sender and express then keep their initial values
    // and authString stays empty, so the group is built but no renewal starts.
    CUserDB* db = m_giftDB ? m_giftDB() : nullptr;
    const std::wstring authString = db ? db->GetGiftAuthString() : std::wstring();
    if (db) {
        db->GetDefaultSender(m_sender);
        db->GetDefaultExpress(m_express);
    }
    const GiftBindingTexts unbound = UnboundGiftTexts();

    m_group = panel.AddGroup(unbound.groupCaption);
    m_accountText = static_cast<CTaskPanelTextItem*>(
        m_group->AddItem(std::make_unique<CTaskPanelTextItem>(unbound.accountText)));
    m_bindLink =
        AddLink(GiftPanelItem::Bind, unbound.bindCaption, GiftBindTooltip(unbound.groupCaption));
    m_group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());

    m_senderText = static_cast<CTaskPanelTextItem*>(
        m_group->AddItem(std::make_unique<CTaskPanelTextItem>(GiftSenderText(m_sender))));
    m_senderLink =
        AddLink(GiftPanelItem::Sender, GiftSenderLinkCaption(m_sender), L"打开发件人信息管理界面");
    m_group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());

    m_expressText = static_cast<CTaskPanelTextItem*>(
        m_group->AddItem(std::make_unique<CTaskPanelTextItem>(GiftExpressText(m_express))));
    m_expressLink = AddLink(GiftPanelItem::Express, L"选择物流信息", L"打开物流信息界面");
    m_group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));

    m_verifyBox = new CTaskPanelCheckItem;
    if (m_verifyBox->Create(m_group, L"检验收件人信息", wxRect(0, 0, 100, 36),
                            GiftPanelItem::VerifyReceiver))
        m_verifyBox->SetValue(true);
    m_consignButton = new CTaskPanelButtonItem;
    m_consignButton->Create(m_group, unbound.siteWord + L"发货", wxRect(0, 0, 100, 36),
                            GiftPanelItem::Consign);
    m_consignButton->SetToolTip(L"勾选的订单，" + unbound.siteWord + L"发货");

    m_group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    AddLink(GiftPanelItem::History, L"查看历史发货单", L"打开历史发货订单窗口");
    m_group->AddItem(std::make_unique<CTaskPanelSpaceItem>(6));
    m_supplementLink =
        AddLink(GiftPanelItem::Supplement, L"手工补单", L"手工填写收货信息，礼品发货");

    if (authString.empty())
        return;
    // Binding asks the vendor's server and the gift site: off the UI thread.
    // The thread owns copies of what it uses; the client is process-wide.
    m_binding = true;
    // Assigning to a std::thread that is still joinable ends the program, so a thread from an
    // earlier Create is joined first.
    if (m_bindingThread.joinable())
        m_bindingThread.join();
    m_bindingThread = std::thread([&client = m_client, &stop = m_stopBinding, authString,
                                   link = CWindowLink::Create(&panel),
                                   alive = std::weak_ptr<int>(m_alive), self = this] {
        const int result = client.BindAuthString(authString, nullptr, &stop);
        // The worker itself does not touch the panel; it only passes self on. The posted call runs
        // on the UI thread, where the panel is also destroyed, so once alive is found unexpired
        // the panel cannot vanish before OnSilentBindingDone returns. The link stands for the task
        // panel's window and alive for this object, as the two can end at different times.
        PostToWindow(link, [result, alive, self](wxWindow&) {
            if (!alive.expired())
                self->OnSilentBindingDone(result);
        });
    });
}

// Runs for success and failure alike, so m_binding is cleared before the result is looked at. A
// result of 1 counts as bound; with another value the group keeps the texts it has.
void CTradeGiftPanel::OnSilentBindingDone(int result)
{
    m_binding = false;
    if (result != 1) {
        LogDebug("the stored gift binding was not renewed (%d)", result);
        return;
    }
    const GiftServerInfo site = m_client.ServerInfo();
    const GiftBindingTexts bound = BoundGiftTexts(site.name, m_client.BoundAccount());
    ShowBindingTexts(bound);
    m_consignButton->SetLabel(bound.siteWord + L"发货");
    m_consignButton->SetToolTip(L"勾选的订单，" + bound.siteWord + L"发货");
    // Stored before AddSitePageItem, which builds its caption from m_siteName. An empty name gets
    // no link, and the test of m_siteLink keeps a second one from being added.
    m_siteName = site.name;
    SyncBatchSupplementItem();
    if (!m_siteName.empty() && !m_siteLink)
        AddSitePageItem();
}

void CTradeGiftPanel::ShowRebinding()
{
    ShowBindingTexts(BoundGiftTexts(m_client.ServerInfo().name, m_client.BoundAccount()));
    SyncBatchSupplementItem();
}

void CTradeGiftPanel::ShowBindingTexts(const GiftBindingTexts& texts)
{
    m_group->SetCaption(texts.groupCaption);
    m_accountText->SetText(texts.accountText);
    m_bindLink->SetCaption(texts.bindCaption);
    m_bindLink->SetTooltip(GiftBindTooltip(texts.groupCaption));
}

// Brings the link in line with the client's current value, with m_batchLink as the record of
// whether it is shown. A value of 0 removes a shown link, 1 adds a missing one, and a repeated
// call with the same value changes nothing.
void CTradeGiftPanel::SyncBatchSupplementItem()
{
    const bool wanted = m_client.BatchSupplement() > 0;
    if (wanted && !m_batchLink)
        AddBatchSupplementItem();
    else if (!wanted && m_batchLink)
        RemoveBatchSupplementItem();
}

void CTradeGiftPanel::AddBatchSupplementItem()
{
    // This method can also be called from outside, past the test in SyncBatchSupplementItem, so it
    // keeps out a second link itself.
    if (m_batchLink)
        return;
    // The place is counted from the manual link and not from the end, where a site link may
    // already stand. With the manual link at index 15, the space goes in at 16 and the batch link
    // at 17.
    const size_t below = m_group->IndexOf(m_supplementLink) + 1;
    m_batchSpace = m_group->InsertItem(below, std::make_unique<CTaskPanelSpaceItem>(6));
    m_batchLink = static_cast<CTaskPanelLinkItem*>(
        m_group->InsertItem(below + 1, NewLink(GiftPanelItem::BatchSupplement, L"批量补单",
                                               L"批量导入收货信息，礼品发货")));
}

// Needs both items present, which SyncBatchSupplementItem checks through m_batchLink. Clearing the
// pointers lets a later sync add the pair again; a stale m_batchLink would read as still shown.
void CTradeGiftPanel::RemoveBatchSupplementItem()
{
    m_group->RemoveItem(m_batchLink);
    m_group->RemoveItem(m_batchSpace);
    m_batchLink = nullptr;
    m_batchSpace = nullptr;
}

void CTradeGiftPanel::AddSitePageItem()
{
    m_group->AddItem(std::make_unique<CTaskPanelSpaceItem>(6));
    m_siteLink = AddLink(GiftPanelItem::SitePage, m_siteName + L"网页", m_siteName + L"网页");
}

// Makes the link without putting it in the group, so that the caller picks the place: AddLink
// appends it, AddBatchSupplementItem inserts it at an index.
std::unique_ptr<CTaskPanelLinkItem> CTradeGiftPanel::NewLink(int id, const std::wstring& caption,
                                                             const std::wstring& tooltip) const
{
    auto link = std::make_unique<CTaskPanelLinkItem>(id, caption, tooltip);
    link->SetTextColor(*wxBLUE);
    return link;
}

CTaskPanelLinkItem* CTradeGiftPanel::AddLink(int id, const std::wstring& caption,
                                             const std::wstring& tooltip)
{
    return static_cast<CTaskPanelLinkItem*>(m_group->AddItem(NewLink(id, caption, tooltip)));
}

bool CTradeGiftPanel::VerifiesReceiver() const
{
    return m_verifyBox && m_verifyBox->GetValue();
}

void CTradeGiftPanel::Message(const std::wstring& text) const
{
    ShowListMessageBox(*m_host.window, text);
}

GiftDialogServices CTradeGiftPanel::DialogServices() const
{
    GiftDialogServices services;
    services.client = &m_client;
    services.database = m_giftDB ? m_giftDB() : nullptr;
    // The database is fetched once for this set of services; openDatabase reports whether that
    // fetch gave one and opens nothing itself.
    services.openDatabase = [database = services.database] { return database != nullptr; };
    return services;
}

void CTradeGiftPanel::RunBind()
{
    CGiftBindTokenDlg dialog(m_host.window);
    dialog.SetServices(DialogServices());
    dialog.SetMessageFunction([](wxWindow* parent, const wxString& text, const wxString&,
                                 long style) { return ShowListMessageBox(*parent, text, style); });
    if (dialog.ShowModal() == wxID_OK)
        ShowRebinding();
}

// Stores first and shows afterwards: a failed write leaves m_express and its text as they were.
// Without a database the choice still applies, for as long as this panel lives.
void CTradeGiftPanel::RunSelectExpress()
{
    const GiftDialogServices services = DialogServices();
    CGiftSelectExpressDlg dialog(m_host.window, m_express);
    dialog.SetServices(services);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The panel shows what the next start finds.
    if (services.database && !services.database->SetDefaultExpress(dialog.Express())) {
        Message(kGiftExpressNotStoredText);
        return;
    }
    m_express = dialog.Express();
    m_expressText->SetText(GiftExpressText(m_express));
}

void CTradeGiftPanel::RunSenderInfo()
{
    CGiftBindSenderInfoDlg dialog(m_host.window, m_sender);
    dialog.SetMessageFunction([](wxWindow* parent, const wxString& text, const wxString&,
                                 long style) { return ShowListMessageBox(*parent, text, style); });
    if (dialog.ShowModal() != wxID_OK)
        return;
    CUserDB* db = m_giftDB ? m_giftDB() : nullptr;
    // As with the express, the write comes before the change to m_sender. The link's caption
    // depends on the sender too, so it is set along with the text.
    if (db && !db->SetDefaultSender(dialog.Sender())) {
        Message(kGiftSenderNotStoredText);
        return;
    }
    m_sender = dialog.Sender();
    m_senderText->SetText(GiftSenderText(m_sender));
    m_senderLink->SetCaption(GiftSenderLinkCaption(m_sender));
}

void CTradeGiftPanel::RunSupplement(int id)
{
    CUserDB* db = m_giftDB ? m_giftDB() : nullptr;
    // Generic because the two dialogs are separate types that take the same calls. Without a
    // database the dialog opens with no services set.
    const auto run = [&](auto& dialog) {
        if (db)
            dialog.SetServices(m_client, *db);
        return dialog.ShowModal() == wxID_OK;
    };
    bool done = false;
    if (id == GiftPanelItem::Supplement) {
        CGiftSupplementDialog dialog(m_host.window, m_express, m_sender);
        done = run(dialog);
    } else {
        CImportAddressTxtDlg dialog(m_host.window, m_express, m_sender);
        done = run(dialog);
    }
    // The new parcels are in the history.
    if (done)
        OpenGiftHistoryFrame();
}

// The result tells whether the id belongs here, not whether the action went through: a cancelled
// dialog or a refusal gives true as well. Consign (1301) has no case and gives false;
// OnGiftConsign does that work.
bool CTradeGiftPanel::OnItemClick(int id)
{
    switch (id) {
    case GiftPanelItem::Bind:
        RunBind();
        return true;
    case GiftPanelItem::Express:
        RunSelectExpress();
        return true;
    case GiftPanelItem::Sender:
        RunSenderInfo();
        return true;
    case GiftPanelItem::History:
        OpenGiftHistoryFrame();
        return true;
    case GiftPanelItem::VerifyReceiver:
        m_verifyBox->SetValue(!m_verifyBox->GetValue());
        return true;
    case GiftPanelItem::Supplement:
    case GiftPanelItem::BatchSupplement: {
        const std::wstring refusal = GiftSupplementRefusal(m_client.IsBound(), m_express, m_sender);
        if (!refusal.empty())
            Message(refusal);
        else
            RunSupplement(id);
        return true;
    }
    case GiftPanelItem::SitePage: {
        const std::string address = WideToUtf8A(m_client.ServerInfo().weburl);
        // Only an http(s) address is opened, and only as an argument.
        if (!g_Settings.OpenUrl(address))
            Message(L"无法启动浏览器打开网页，请手动打开：\n" + Utf8ToWide(address));
        return true;
    }
    default:
        return false;
    }
}

void CTradeGiftPanel::OnGiftConsign()
{
    // A host without the callback counts as one with no ticked trades.
    const std::vector<std::wstring> tids =
        m_host.checkedTids ? m_host.checkedTids() : std::vector<std::wstring>();
    const std::wstring refusal =
        GiftConsignRefusal(m_client.IsBound(), tids.size(), m_express, m_sender);
    if (!refusal.empty()) {
        Message(refusal);
        return;
    }
    CGiftSendConsignmentDlg dialog(
        m_host.window, {tids, m_express, m_sender, VerifiesReceiver()},
        {m_client, g_AppUserList, m_host.platform ? *m_host.platform : DefaultPlatformCallContext(),
         m_giftDB});
    dialog.ShowModal();
    // The dialog's result is not looked at, so the list reloads after a cancel too.
    if (m_host.reload)
        m_host.reload();
}
