// The trade list's gift-shipping group in a real list window: present only
// with a plug-in answering 0, its texts unbound first and bound once the
// stored account is bound again (against the fake gift site and vendor
// server), the batch-supplement link following the site on rebinding, the
// account, sender and express dialogs storing what they give, the checks of
// its commands, the receiver-check box and the site page link.

#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "db/GiftDB.h"
#include "goods/GiftSiteClient.h"
#include "goods/ui/GiftBindDialogs.h"
#include "goods/ui/GiftPackageFrame.h"
#include "goods/ui/GiftSendConsignmentDlg.h"
#include "goods/ui/GiftSupplementDialogs.h"
#include "platform/SystemSettings.h"
#include "tests/fakes/FakeGiftPlugInLibrary.h"
#include "tests/fakes/FakeGiftSite.h"
#include "tests/fakes/FakeVendorServer.h"
#include "tests/search/ui/TradeOperationDialogTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/trades/ListFixtureTrades.h"
#include "tests/trades/ui/ListGridProbe.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

namespace daxtest {
namespace {

using daxfake::FakeGiftSite;
using Texts = std::vector<std::wstring>;

// The vendor call that SetUp answers with the address of the fake gift site. A binding waits for
// this answer, so holding it back keeps the whole binding under way.
constexpr const char* kServerUrl = "dax.gift.serverurl.get";
// The first part is the account name the panel shows as "账号：acc". The second and third must equal
// the pair registered at the fake site in SetUp, or the account could not be bound there.
constexpr const wchar_t* kAuthString = L"acc:acckey:accsecret:S1";

// Fixture that puts a gift database, a fake vendor server and a fake gift site behind one real
// list window. A test first installs the plug-in and stores the account, then calls OpenList,
// because the panel is built and starts renewing the stored account while the list opens. The
// settings and services it changes are global, so TearDown has to put each of them back.
class TradeGiftPanelTest : public TradeOperationDialogTest {
protected:
    void SetUp() override
    {
        TradeOperationDialogTest::SetUp();
        // Kept by position for TearDown, which reads them back as 0 to 3. Opening the list in gift
        // mode changes the workspace keys in memory, so they must be saved before a list exists.
        m_keys = {g_Settings.m_showWaybillWorkspace, g_Settings.m_showPackageWorkspace,
                  g_Settings.m_showTradeWorkspace, g_Settings.m_pelkPlug};
        m_browser = g_Settings.BrowserProgram();
        // Both workspace keys start at 1 so that a test can see gift mode turn them to 0.
        g_Settings.m_showWaybillWorkspace = 1;
        g_Settings.m_showPackageWorkspace = 1;
        g_Settings.m_showTradeWorkspace = 1;
        g_Settings.m_pelkPlug = 0;
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
        m_vendor.AddApp("main-key", "main-secret");
        // Three key pairs are known to the site: the client's defaults, the pair inside
        // kAuthString, and a second account for the rebinding test.
        m_site.AddApp(WideToUtf8A(kGiftDefaultAppKey), WideToUtf8A(kGiftDefaultAppSecret));
        m_site.AddApp("acckey", "accsecret");
        m_site.AddApp("otherkey", "othersecret");
        // The filled entry must match the pair given to the vendor server above; the two empty
        // ones have no counterpart there.
        m_giftList.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        m_giftHttp.SetServerUrls(m_vendor.FirstUrl(), m_vendor.SecondUrl());
        // The gate starts open, so an ordinary binding is answered at once. A test that wants to
        // see the panel while it binds closes it with Reset before OpenList.
        m_siteNamed.Set();
        m_vendor.First().Respond(kServerUrl, [this](const daxfake::RelayCall&) {
            // A test holds the answer back to see the panel while it binds.
            m_siteNamed.Wait(std::chrono::seconds(10));
            return daxfake::RelayAnswer{FakeGiftSite::ServerUrlAnswer(m_site.ApiUrl())};
        });
        // Only the path is set here. No file exists until InstallPlugIn, so by default the list
        // opens without the gift group.
        m_plugInFile = m_root / "DPlugActivex.dll";
    }
    void TearDown() override
    {
        // A binding still under way would outlive the client.
        m_siteNamed.Set();
        // Both pointers can be null: m_list after a test destroyed its list, and the gift panel
        // when no plug-in answered 0.
        if (m_list && m_list->GetGiftPanel())
            PumpUntil([this] { return !m_list->GetGiftPanel()->IsBinding(); },
                      std::chrono::seconds(10));
        // The list is a child window of m_frame and is destroyed with its parent, so the pointer
        // is dropped here and never deleted.
        m_list = nullptr;
        TradeOperationDialogTest::TearDown();
        // The services hold lambdas that capture this fixture and the address of its client. They
        // must be replaced before the members they point to are gone.
        SetListWindowServices(DefaultListWindowServices());
        g_Settings.m_showWaybillWorkspace = m_keys[0];
        g_Settings.m_showPackageWorkspace = m_keys[1];
        g_Settings.m_showTradeWorkspace = m_keys[2];
        g_Settings.m_pelkPlug = m_keys[3];
        g_Settings.SetBrowserProgram(m_browser);
        // The application key and secret are globals that outlive the test, so the next one starts
        // from the defaults again.
        g_GiftAppKey.Set(kGiftDefaultAppKey);
        g_GiftAppSecret.Set(kGiftDefaultAppSecret);
        m_gift.close();
        m_db.close();
    }

    /// The plug-in in place, answering 0.
    void InstallPlugIn(int answer = 0)
    {
        // Emplacing destroys an earlier fake library first, so one plug-in at most is in place.
        // Call this before OpenList, as the panel is decided when the list is created.
        m_plugIn.emplace(m_plugInFile);
        m_plugIn->Script(answer);
    }
    /// The site's express list: one express (YTO, 3 yuan) with one good (G1).
    void AnswerOneExpress()
    {
        // Prices travel as text in hundredths of a yuan: "300" is 3 yuan and "150" is 1.50 yuan.
        // The dialog test expects them back from the gift database as the integers 300 and 150.
        m_site.Relay().Respond(FakeGiftSite::kExpressList, [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{FakeGiftSite::Answer(
                FakeGiftSite::kExpressList,
                R"({"express_grade_price_info_list":[{"type":"TB","express_code":"YTO",)"
                R"("express_name":"圆通快递","express_price":"300","desc":"",)"
                R"("goods_grade_price_info_list":[{"goods_code":"G1","goods_name":"纸巾",)"
                R"("goods_price":"150"}]}]})")};
        });
    }
    // Writes what an earlier session would have left behind. Empty structures are allowed and make
    // the panel show "发件人：<空>" and "未选择物流" while the account itself can still be bound.
    void StoreAccount(const SenderInfo& sender, const GiftExpressInfo& express)
    {
        m_gift.SetUserConfig(L"TB", 1, kAuthString, 0);
        m_gift.SetDefaultSender(sender);
        m_gift.SetDefaultExpress(express);
    }
    // The services have to be set before the frame is created, since the gift panel is built from
    // them. A failed ASSERT in here ends only this helper, not the calling test, which is why some
    // tests check Panel() for null afterwards.
    void OpenList()
    {
        ListWindowServices services = ListWindowServicesOn(m_db);
        // Records the text in place of a modal box, which would stop the test, and answers as if
        // OK had been pressed.
        services.messageBox = [this](wxWindow&, const wxString& text, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        };
        services.giftPlugInFile = [this] { return m_plugInFile; };
        // The cast gives the lambda the base pointer as its return type. The fixture keeps
        // ownership of the database.
        services.giftDB = [this] { return static_cast<CUserDB*>(&m_gift); };
        services.giftClient = &m_giftClient;
        services.platform = &m_context;
        SetListWindowServices(std::move(services));
        m_list = new CTradeReportFrame;
        ASSERT_TRUE(m_list->CreateFrame(m_frame, wxID_ANY));
        m_list->SetSize(m_frame->GetClientSize());
    }
    // True means only that the attempt has ended, within ten seconds, not that it succeeded. A
    // refused account ends it too, so tests look at the items or at IsBound afterwards. The gift
    // panel must exist.
    bool WaitForBinding()
    {
        return PumpUntil([this] { return !Panel()->IsBinding(); }, std::chrono::seconds(10));
    }
    CTradeGiftPanel* Panel() const { return m_list->GetGiftPanel(); }
    CDTaskPanelGroup* Group() const { return Panel()->Group(); }

    /// The group's items as the seller reads them: "id:caption" for links,
    /// buttons and the check box, the text of a text item, "-" for a line.
    Texts Items() const
    {
        Texts items;
        for (const auto& item : Group()->Items()) {
            // Items of other kinds add nothing to the result. The space that goes with a link is
            // one of them, so removing link 21 takes one entry from this list but two from
            // Group()->Items().
            if (auto* link = dynamic_cast<CTaskPanelLinkItem*>(item.get()))
                items.push_back(std::to_wstring(link->GetID()) + L":" +
                                link->GetCaption().ToStdWstring());
            else if (auto* text = dynamic_cast<CTaskPanelTextItem*>(item.get()))
                items.push_back(text->GetText().ToStdWstring());
            else if (auto* control = dynamic_cast<CDTaskPanelControlItem*>(item.get()))
                items.push_back(std::to_wstring(control->GetID()) + L":" +
                                control->Control()->GetLabel().ToStdWstring());
            else if (dynamic_cast<CTaskPanelSeparatorItem*>(item.get()))
                items.push_back(L"-");
        }
        return items;
    }
    // Gives the first item with the id, or null when the group has none, which tests use to prove
    // that a link is absent.
    CDTaskPanelGroupItem* Item(int id) const
    {
        for (const auto& item : Group()->Items())
            if (item->GetID() == id)
                return item.get();
        return nullptr;
    }
    void Click(int id)
    {
        CDTaskPanelGroupItem* item = Item(id);
        ASSERT_NE(item, nullptr) << id;
        // Goes through the task panel's own notification, so links such as 15 and controls such as
        // 1301 are clicked the same way.
        m_list->GetTaskPanel()->NotifyItemClicked(item);
        // The condition is never true, so events are pumped for the full 30 milliseconds and work
        // posted by the click gets its turn.
        PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    // Binds the client alone. The panel keeps its old texts until the test calls ShowRebinding.
    int Bind(const std::wstring& text) { return m_giftClient.BindAuthString(text); }

    std::vector<int> m_keys;
    std::string m_browser;
    // While this is not set, the vendor server's answer is held back, for ten seconds at most.
    ManualResetEvent m_siteNamed;
    CGiftDB m_gift;
    daxfake::FakeVendorServer m_vendor;
    FakeGiftSite m_site;
    CCredentialList m_giftList;
    CDaxHttpClient m_giftHttp;
    // Built from the two members above, so it has to stay declared after them.
    GiftSiteClient m_giftClient{m_giftHttp, m_giftList};
    std::filesystem::path m_plugInFile;
    // Empty while no plug-in is installed; the first test reads its call counts only when it holds
    // a library.
    std::optional<FakeGiftPlugInLibrary> m_plugIn;
    CTradeReportFrame* m_list = nullptr;
    std::wstring m_seen;
};

// The province and address are fixed. An empty mobile makes a sender that the shipping and
// supplement commands refuse as incomplete.
SenderInfo Sender(const wchar_t* name, const wchar_t* mobile)
{
    SenderInfo sender;
    sender.sender_name = name;
    sender.sender_mobile = mobile;
    sender.sender_provice = L"浙江省";
    sender.sender_detail = L"文三路1号";
    return sender;
}

// Uses the codes and prices of AnswerOneExpress but the shorter name "圆通", where the site says
// "圆通快递", so the panel's text tells a stored express from one chosen in the dialog.
GiftExpressInfo Express()
{
    GiftExpressInfo express;
    express.express_code = L"YTO";
    express.express_name = L"圆通";
    express.goods_code = L"G1";
    express.goods_name = L"纸巾";
    express.express_price = 300;
    express.goods_price = 150;
    return express;
}

TEST_F(TradeGiftPanelTest, OnlyAPlugInAnsweringZeroAddsTheGroupAboveTheListsOwn)
{
    struct Case {
        const char* what;
        std::optional<int> answer; // none: no plug-in file
        bool giftMode;
        int waybillWorkspace; // the in-memory key afterwards
    };
    // The case that clears the workspace keys stands last. The loop sets only the waybill key back
    // to 1, and the package key is compared with the same expected value, so the order of the
    // cases matters.
    const Case cases[] = {
        {"no plug-in", std::nullopt, false, 1},
        {"plug-in answering 1", 1, false, 1},
        {"plug-in answering 0", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Settings.m_showWaybillWorkspace = 1;
        // The fake library is released before its file is removed. The empty optional also makes
        // the count check below skip the case without a plug-in.
        m_plugIn.reset();
        std::filesystem::remove(m_plugInFile);
        if (c.answer)
            InstallPlugIn(*c.answer);
        OpenList();
        const auto& groups = m_list->GetTaskPanel()->Groups();
        // Gift mode adds one group in front, so the list's own first group moves from index 0 to
        // index 1.
        ASSERT_EQ(groups.size(), c.giftMode ? 3u : 2u);
        EXPECT_EQ(groups[c.giftMode ? 1 : 0]->Caption(), wxString(L"订单操作同步到网上"));
        EXPECT_EQ(m_list->GetGiftPanel() != nullptr, c.giftMode);
        EXPECT_EQ(g_Settings.m_showWaybillWorkspace, c.waybillWorkspace);
        EXPECT_EQ(g_Settings.m_showPackageWorkspace, c.waybillWorkspace);
        if (m_plugIn) {
            const FakeGiftPlugInCounts counts = m_plugIn->Counts();
            EXPECT_EQ(counts.released, counts.created) << "the object is never kept";
        }
        // Each case needs a list built anew, because the plug-in's answer is taken when the list
        // opens. The null pointer keeps TearDown away from the destroyed window.
        m_list->Destroy();
        m_list = nullptr;
    }
}

TEST_F(TradeGiftPanelTest, TheUnboundTextsShowUntilTheStoredAccountIsBoundAgain)
{
    InstallPlugIn();
    StoreAccount(Sender(L"张三", L"13800000000"), Express());
    // Closed before the list opens; otherwise the renewal could be answered before the unbound
    // texts are read.
    m_siteNamed.Reset();
    OpenList();
    ASSERT_NE(Panel(), nullptr);
    // The list is up while the vendor's server has not answered yet.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(Panel()->IsBinding());
    EXPECT_EQ(Group()->Caption(), wxString());
    // The sender and express part is the same before and after the binding, so it is written once
    // and placed between two different heads and tails.
    const Texts sender = {L"-",
                          L"发件人：张三",
                          L"17:修改信息",
                          L"-",
                          L"物流：圆通\r\n物品：纸巾",
                          L"16:选择物流信息",
                          L"-"};
    Texts unbound = {L"账号：<空>", L"15:绑定扣费账号"};
    unbound.insert(unbound.end(), sender.begin(), sender.end());
    unbound.insert(unbound.end(),
                   {L"1339:检验收件人信息", L"1301:发货", L"19:查看历史发货单", L"20:手工补单"});
    EXPECT_EQ(Items(), unbound);
    // The receiver check starts ticked, and the stored express is already there before any
    // binding.
    EXPECT_TRUE(Panel()->VerifiesReceiver());
    EXPECT_EQ(Panel()->Express(), Express());

    m_siteNamed.Set();
    ASSERT_TRUE(WaitForBinding());
    EXPECT_EQ(Group()->Caption(), wxString(L"礼品站发货"));
    // Binding changes the account line, the caption of link 15 and the ship button, and adds links
    // 21 and 24 at the end.
    Texts bound = {L"账号：acc", L"15:重新绑定"};
    bound.insert(bound.end(), sender.begin(), sender.end());
    bound.insert(bound.end(), {L"1339:检验收件人信息", L"1301:礼品站发货", L"19:查看历史发货单",
                               L"20:手工补单", L"21:批量补单", L"24:礼品站网页"});
    EXPECT_EQ(Items(), bound);
    EXPECT_EQ(static_cast<CTaskPanelLinkItem*>(Item(15))->Tooltip(),
              wxString(L"通过礼品站发货网页获取授权码，并绑定"));
    EXPECT_EQ(static_cast<CDTaskPanelControlItem*>(Item(1301))->Control()->GetToolTipText(),
              wxString(L"勾选的订单，礼品站发货"));
    EXPECT_TRUE(m_giftClient.IsBound());
}

// The list goes at exit while its renewal waits for a vendor's server that
// took the request and never answers: the renewal must not hold the exit for
// the transfer's time-out.
TEST_F(TradeGiftPanelTest, AListWhoseRenewalGetsNoAnswerClosesAtOnce)
{
    InstallPlugIn();
    StoreAccount(Sender(L"张三", L"13800000000"), Express());
    m_siteNamed.Reset();
    ManualResetEvent asked;
    // Replaces the answer from SetUp with one that first reports that the request arrived, then
    // waits at the same gate.
    m_vendor.First().Respond(kServerUrl, [this, &asked](const daxfake::RelayCall&) {
        asked.Set();
        m_siteNamed.Wait(std::chrono::seconds(10));
        return daxfake::RelayAnswer{FakeGiftSite::ServerUrlAnswer(m_site.ApiUrl())};
    });
    OpenList();
    ASSERT_NE(Panel(), nullptr);
    // Without this wait the list could be destroyed before the request is on its way, and the test
    // would prove nothing.
    ASSERT_TRUE(asked.Wait(std::chrono::seconds(10)));
    ASSERT_TRUE(Panel()->IsBinding());

    // The weak reference turns null when the window is really gone, which can be later than the
    // call to Destroy.
    wxWeakRef<wxWindow> list(m_list);
    const auto start = std::chrono::steady_clock::now();
    m_list->Destroy();
    // With the pointer cleared, TearDown opens the gate but no longer asks the destroyed list for
    // its panel.
    m_list = nullptr;
    // The server would hold its answer for ten seconds. Twenty seconds leave room for a list that
    // waits for it to close in the end, so that the next line fails on the measured time.
    ASSERT_TRUE(PumpUntil([&] { return !list; }, std::chrono::seconds(20)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(m_giftClient.IsBound());
}

TEST_F(TradeGiftPanelTest, AStoredAccountThatNoLongerBindsKeepsTheUnboundTexts)
{
    InstallPlugIn();
    StoreAccount({}, {});
    // The vendor server still answers, so the binding gets as far as the site's token test and is
    // refused there.
    m_site.Relay().Script(FakeGiftSite::kTokenTest,
                          {{daxfake::FakePlatformRelay::ErrorAnswer(27, "invalid token")}});
    OpenList();
    ASSERT_TRUE(WaitForBinding());
    EXPECT_EQ(Items(),
              (Texts{L"账号：<空>", L"15:绑定扣费账号", L"-", L"发件人：<空>", L"17:填写发件人信息",
                     L"-", L"未选择物流", L"16:选择物流信息", L"-", L"1339:检验收件人信息",
                     L"1301:发货", L"19:查看历史发货单", L"20:手工补单"}));
    EXPECT_EQ(Group()->Caption(), wxString());
    EXPECT_FALSE(m_giftClient.IsBound());
}

TEST_F(TradeGiftPanelTest, RebindingAddsOrRemovesTheBatchSupplementLink)
{
    InstallPlugIn();
    StoreAccount(Sender(L"张三", L"13800000000"), Express());
    OpenList();
    ASSERT_TRUE(WaitForBinding());
    ASSERT_NE(Item(21), nullptr);
    const size_t itemCount = Group()->Items().size();

    // Scripted for one token test: this binding is told that batch supplement is off, and the
    // binding of the first account further down gets the fake site's usual answer again, with the
    // link back.
    m_site.Relay().Script(
        FakeGiftSite::kTokenTest,
        {{FakeGiftSite::Answer(FakeGiftSite::kTokenTest, R"({"batchsupplement":"0"})")}});
    ASSERT_EQ(Bind(L"other:otherkey:othersecret:S1"), 1);
    Panel()->ShowRebinding();
    EXPECT_EQ(Item(21), nullptr);
    const Texts tail = {L"1301:礼品站发货", L"19:查看历史发货单", L"20:手工补单", L"24:礼品站网页"};
    Texts items = Items();
    // Comparing the last four entries also fixes their order, with link 24 directly after link 20
    // once link 21 is gone.
    EXPECT_EQ(Texts(items.end() - 4, items.end()), tail) << "the ship button and link 24 stay";
    EXPECT_EQ(items[0], L"账号：other");
    EXPECT_EQ(Group()->Items().size(), itemCount - 2) << "the link and its space went";

    ASSERT_EQ(Bind(kAuthString), 1);
    Panel()->ShowRebinding();
    items = Items();
    EXPECT_EQ(Texts(items.end() - 3, items.end()),
              (Texts{L"20:手工补单", L"21:批量补单", L"24:礼品站网页"}));
    EXPECT_EQ(items[0], L"账号：acc");
    // Showing the same binding again must change nothing, so the whole list of items is compared
    // and not just the end.
    Panel()->ShowRebinding();
    EXPECT_EQ(Items(), items) << "a second binding adds no second link";
}

// The steps of the account, sender and express dialogs: each waits for its
// dialog, fills it and confirms.
bool TypeTheAuthString()
{
    // A step returns false as long as its dialog is not ready, and the driver asks it again. It
    // must change nothing before it returns true, as it may run many times.
    auto* dialog = ShownWindow<CGiftBindTokenDlg>();
    if (dialog == nullptr || !dialog->IsModal() || dialog->AuthEdit() == nullptr)
        return false;
    dialog->AuthEdit()->SetValue(kAuthString);
    // Posted to the event loop, so the step has already returned when the binding runs and may
    // close the dialog.
    dialog->CallAfter([dialog] { dialog->OnBind(); });
    return true;
}

bool TypeTheSender()
{
    auto* dialog = ShownWindow<CGiftBindSenderInfoDlg>();
    if (dialog == nullptr || !dialog->IsModal() || dialog->NameEdit() == nullptr)
        return false;
    dialog->NameEdit()->SetValue(L"李四");
    dialog->PhoneEdit()->SetValue(L"13900000000");
    dialog->CallAfter([dialog] { dialog->OnBind(); });
    return true;
}

bool ChooseTheFirstExpress()
{
    auto* dialog = ShownWindow<CGiftSelectExpressDlg>();
    // The lines come from the site's express list, so being modal is not enough: nothing can be
    // chosen until the list is loaded.
    if (dialog == nullptr || !dialog->IsModal() || !dialog->IsLoaded())
        return false;
    dialog->ChooseLine(L"1");
    return true;
}

TEST_F(TradeGiftPanelTest, TheAccountSenderAndExpressDialogsUpdateThePanelAndTheGiftDatabase)
{
    AnswerOneExpress();
    InstallPlugIn();
    OpenList();
    ASSERT_FALSE(Panel()->IsBinding()) << "nothing stored, nothing to bind";
    const auto run = [this](int id, std::function<bool()> step) {
        // The driver has to exist before the click, because the dialog may run its own modal loop
        // inside it and only the driver can then fill it in.
        CStepDriver driver({std::move(step)});
        Click(id);
        return PumpUntil(
            [&] {
                // A finished step does not yet mean a closed dialog, since confirming is posted.
                // The panel and database are read only when all three dialogs are gone.
                return driver.Finished() && ShownWindow<CGiftBindTokenDlg>() == nullptr &&
                       ShownWindow<CGiftBindSenderInfoDlg>() == nullptr &&
                       ShownWindow<CGiftSelectExpressDlg>() == nullptr;
            },
            std::chrono::seconds(15));
    };

    ASSERT_TRUE(run(15, TypeTheAuthString));
    EXPECT_EQ(Group()->Caption(), wxString(L"礼品站发货"));
    Texts items = Items();
    EXPECT_EQ(Texts(items.begin(), items.begin() + 2), (Texts{L"账号：acc", L"15:重新绑定"}));
    EXPECT_EQ(Texts(items.end() - 5, items.end()),
              (Texts{L"1339:检验收件人信息", L"1301:发货", L"19:查看历史发货单", L"20:手工补单",
                     L"21:批量补单"}))
        << "the ship button keeps its text; no site page link after a binding by hand";
    EXPECT_EQ(m_gift.GetGiftAuthString(), kAuthString);

    ASSERT_TRUE(run(17, TypeTheSender));
    SenderInfo stored;
    ASSERT_EQ(m_gift.GetDefaultSender(stored), 1);
    EXPECT_EQ(stored.sender_name, L"李四");
    EXPECT_EQ(stored.sender_mobile, L"13900000000");
    // Compared as a whole with the database record, so the panel and the stored sender cannot
    // differ in a field the lines above leave out.
    EXPECT_EQ(Panel()->Sender(), stored);

    ASSERT_TRUE(run(16, ChooseTheFirstExpress));
    GiftExpressInfo express;
    ASSERT_EQ(m_gift.GetDefaultExpress(express), 1);
    EXPECT_EQ(express.express_code, L"YTO");
    EXPECT_EQ(express.goods_code, L"G1");
    EXPECT_EQ(express.express_price, 300);
    EXPECT_EQ(express.goods_price, 150);
    EXPECT_EQ(Panel()->Express(), express);
    items = Items();
    EXPECT_NE(std::find(items.begin(), items.end(), L"发件人：李四"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), L"17:修改信息"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), L"物流：圆通快递\r\n物品：纸巾"), items.end());
    EXPECT_TRUE(m_messages.empty()) << ::testing::PrintToString(m_messages);
}

TEST_F(TradeGiftPanelTest, ASettingTheGiftDatabaseRefusesIsToldAndLeavesThePanelAsStored)
{
    AnswerOneExpress();
    // Six triggers, one for insert and one for update on each of the three tables, so a setting is
    // refused whether its row is new or already there.
    for (const char* table : {"userconfig", "senderinfo", "express"})
        for (const char* write : {"insert", "update"})
            ASSERT_GE(m_gift.ExecDML(std::string("create trigger refuse_") + write + "_" + table +
                                     " before " + write + " on " + table +
                                     " begin select raise(abort,'disk full'); end;"),
                      0);
    InstallPlugIn();
    OpenList();
    // Taken before any dialog runs; the panel must still hold exactly these values after the
    // refused writes.
    const SenderInfo sender = Panel()->Sender();
    const GiftExpressInfo express = Panel()->Express();
    const auto run = [this](int id, std::vector<std::function<bool()>> steps) {
        CStepDriver driver(std::move(steps));
        Click(id);
        // Waits for the message as well as the steps, because the warning comes after the step has
        // posted its confirmation.
        return PumpUntil([&] { return driver.Finished() && m_messages.size() > 0; },
                         std::chrono::seconds(15));
    };

    ASSERT_TRUE(run(15, {TypeTheAuthString, [this] {
                             // The warning is shown and the dialog stays for another try.
                             auto* dialog = ShownWindow<CGiftBindTokenDlg>();
                             if (m_messages.empty() || dialog == nullptr || !dialog->IsModal())
                                 return false;
                             dialog->EndModal(wxID_CANCEL);
                             return true;
                         }}));
    EXPECT_EQ(m_messages, Texts{L"保存授权字符串失败，请重新绑定"});
    EXPECT_EQ(m_gift.GetGiftAuthString(), L"");
    m_messages.clear();

    // One step is enough here and for the express: no further step has to cancel these dialogs,
    // unlike the account dialog above.
    ASSERT_TRUE(run(17, {TypeTheSender}));
    EXPECT_EQ(m_messages, Texts{L"保存发件人信息失败，请重新设置"});
    EXPECT_EQ(Panel()->Sender(), sender);
    m_messages.clear();

    ASSERT_TRUE(run(16, {ChooseTheFirstExpress}));
    EXPECT_EQ(m_messages, Texts{L"保存物流信息失败，请重新选择"});
    EXPECT_EQ(Panel()->Express(), express);
    const Texts items = Items();
    EXPECT_EQ(std::find(items.begin(), items.end(), L"发件人：李四"), items.end());
}

TEST_F(TradeGiftPanelTest, TheCommandsStopAtTheFirstFailingCheck)
{
    StoreListTrade(m_db, {L"T1", L"WAIT_SELLER_SEND_GOODS", L"2024-03-01 09:00:00"});
    InstallPlugIn();
    StoreAccount(Sender(L"张三", L""), Express());
    // No binding yet: the site refuses the stored account.
    m_site.Relay().Script(FakeGiftSite::kTokenTest,
                          {{daxfake::FakePlatformRelay::ErrorAnswer(27, "invalid token")}});
    OpenList();
    ASSERT_TRUE(WaitForBinding());
    // Link 21 is left out because an unbound group does not show it.
    for (const int id : {20, 1301})
        Click(id);
    EXPECT_EQ(m_messages, (Texts{L"绑定授权账号后才能执行补单", L"绑定授权账号后才能执行发货"}));

    ASSERT_EQ(Bind(kAuthString), 1);
    Panel()->ShowRebinding();
    m_messages.clear();
    for (const int id : {20, 21, 1301})
        Click(id);
    // The replies show the order of the checks. With a binding in place, the supplement links go
    // straight to the sender, while shipping asks for ticked trades first.
    EXPECT_EQ(m_messages,
              (Texts{L"请填写发货人信息", L"请填写发货人信息", L"请勾选要执行礼品发货的订单记录"}));

    TradeSearchParam search;
    search.pageSize = 500;
    m_list->LoadRows(search);
    ASSERT_TRUE(ListLoaded(m_list, 1));
    ASSERT_TRUE(m_list->ExecuteCommand(ReportFrameCommand::TickAll));
    m_messages.clear();
    // Now that a trade is ticked, the same button gets one check further and stops at the sender
    // without a mobile.
    Click(1301);
    EXPECT_EQ(m_messages, (Texts{L"请填写发货人信息"})) << "an empty sender mobile stops it";
}

TEST_F(TradeGiftPanelTest, ShippingHandsTheTickedTradesAndTheDefaultsToTheConsignmentWindow)
{
    StoreListTrade(m_db, {L"T1", L"WAIT_SELLER_SEND_GOODS", L"2024-03-01 09:00:00"});
    StoreListTrade(m_db, {L"T2", L"WAIT_SELLER_SEND_GOODS", L"2024-03-02 09:00:00"});
    InstallPlugIn();
    StoreAccount(Sender(L"张三", L"13800000000"), Express());
    OpenList();
    ASSERT_TRUE(WaitForBinding());
    TradeSearchParam search;
    search.pageSize = 500;
    m_list->LoadRows(search);
    ASSERT_TRUE(ListLoaded(m_list, 2));
    ASSERT_TRUE(m_list->ExecuteCommand(ReportFrameCommand::TickAll));
    // The box starts ticked, so it is switched off here to show that the window receives the
    // panel's state and not a default of true.
    Click(1339);
    ASSERT_FALSE(Panel()->VerifiesReceiver());

    std::optional<GiftConsignmentParams> handed;
    CStepDriver driver({[&] {
                            auto* dialog = ShownWindow<CGiftSendConsignmentDlg>();
                            if (dialog == nullptr)
                                return false;
                            // The parameters are copied while the window still exists; the second
                            // step closes it.
                            handed = dialog->Params();
                            m_seen = dialog->GetTitle().ToStdWstring();
                            return true;
                        },
                        KeepOutputAndClose<CGiftSendConsignmentDlg>()});
    Click(1301);
    ASSERT_TRUE(PumpUntil(
        [&] { return driver.Finished() && ShownWindow<CGiftSendConsignmentDlg>() == nullptr; },
        std::chrono::seconds(20)));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(m_seen, L"代发货");
    Texts tids = handed->tids;
    // The order in which ticked trades are handed over is not part of the test, so the ids are
    // sorted first.
    std::sort(tids.begin(), tids.end());
    EXPECT_EQ(tids, (Texts{L"T1", L"T2"}));
    EXPECT_EQ(handed->express, Express());
    EXPECT_EQ(handed->sender, Sender(L"张三", L"13800000000"));
    EXPECT_FALSE(handed->verifyReceiver);
    EXPECT_TRUE(m_messages.empty()) << ::testing::PrintToString(m_messages);
    // The list is read again afterwards, the ticks kept.
    EXPECT_TRUE(ListLoaded(m_list, 2));
    EXPECT_EQ(m_list->CheckedTids().size(), 2u);
}

TEST_F(TradeGiftPanelTest, TheSupplementItemsOpenTheirDialogsWithTheDefaults)
{
    InstallPlugIn();
    StoreAccount(Sender(L"张三", L"13800000000"), Express());
    OpenList();
    ASSERT_TRUE(WaitForBinding());
    // The second argument carries only the dialog type. Callers pass a null pointer, and it is
    // never read.
    const auto seeAndCancel = [this](int id, auto* type) {
        using Dialog = std::remove_pointer_t<decltype(type)>;
        // Stays empty if the dialog never appeared, so the callers can tell that from a dialog
        // opened with empty defaults.
        std::optional<std::pair<GiftExpressInfo, SenderInfo>> handed;
        CStepDriver driver({[&] {
            auto* dialog = ShownWindow<Dialog>();
            if (dialog == nullptr || !dialog->IsModal())
                return false;
            handed = {dialog->express, dialog->sender};
            dialog->EndModal(wxID_CANCEL);
            return true;
        }});
        Click(id);
        EXPECT_TRUE(PumpUntil([&] { return driver.Finished() && ShownWindow<Dialog>() == nullptr; },
                              std::chrono::seconds(10)));
        return handed;
    };
    const auto typed = seeAndCancel(20, static_cast<CGiftSupplementDialog*>(nullptr));
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->first, Express()) << "the express with its prices";
    EXPECT_EQ(typed->second, Sender(L"张三", L"13800000000"));
    const auto imported = seeAndCancel(21, static_cast<CImportAddressTxtDlg*>(nullptr));
    ASSERT_TRUE(imported.has_value());
    EXPECT_EQ(imported->first, Express());
    EXPECT_EQ(imported->second, Sender(L"张三", L"13800000000"));
    EXPECT_TRUE(m_messages.empty()) << ::testing::PrintToString(m_messages);
}

TEST_F(TradeGiftPanelTest, TheHistoryLinkOpensTheOneGiftHistoryWindow)
{
    InstallPlugIn();
    OpenList();
    ASSERT_EQ(CGiftPackageFrame::Existing(), nullptr);
    Click(19);
    CGiftPackageFrame* history = CGiftPackageFrame::Existing();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetTitle(), wxString(L"发货历史订单"));
    EXPECT_TRUE(history->IsShown());
    Click(19);
    EXPECT_EQ(CGiftPackageFrame::Existing(), history) << "the open one is brought forward";
    history->Destroy();
    // Destroying a top-level window is completed later, from the event loop. Waiting here keeps
    // this window from being found by a test that expects none.
    PumpUntil([] { return CGiftPackageFrame::Existing() == nullptr; }, std::chrono::seconds(5));
}

TEST_F(TradeGiftPanelTest, EachClickOnTheReceiverCheckTogglesItOnce)
{
    InstallPlugIn();
    OpenList();
    auto* box = static_cast<CTaskPanelCheckItem*>(
        static_cast<CDTaskPanelControlItem*>(Item(1339))->Control());
    ASSERT_TRUE(box->GetValue());
    // The box starts ticked, so three presses give false, true, false. A press handled twice would
    // leave the value as it was and fail at the first round.
    for (const bool expected : {false, true, false}) {
        // The press, as the mouse gives it to the box.
        box->GetEventHandler()->QueueEvent(new wxMouseEvent(wxEVT_LEFT_DOWN));
        PumpUntil([] { return false; }, std::chrono::milliseconds(30));
        EXPECT_EQ(box->GetValue(), expected);
        EXPECT_EQ(Panel()->VerifiesReceiver(), expected);
    }
}

TEST_F(TradeGiftPanelTest, TheSitePageOpensInTheBrowserProgramAsItsArgument)
{
    const std::filesystem::path browser = m_root / "browser.sh";
    const std::filesystem::path opened = m_root / "opened.txt";
    // The script writes its first argument to opened.txt. The stream is a temporary, so the file
    // is written and closed by the end of this statement, before it is made executable.
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << "'\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    g_Settings.SetBrowserProgram(browser.string());
    InstallPlugIn();
    StoreAccount({}, {});
    OpenList();
    ASSERT_TRUE(WaitForBinding());
    // Link 24 is there only after the stored account has been bound again, hence the wait before
    // the click.
    Click(24);
    ASSERT_TRUE(
        PumpUntil([&] { return std::filesystem::exists(opened); }, std::chrono::seconds(10)));
    // The shell creates the file before printf fills it, so its existence is not enough and the
    // content is polled separately.
    EXPECT_TRUE(PumpUntil([&] { return ReadFileText(opened) == "https://gift.example/web"; },
                          std::chrono::seconds(5)));
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
} // namespace daxtest
