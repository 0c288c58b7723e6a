/*
 * Drives the trade view and the sub-order view in a real frame with a live browser control, from a
 * click in the page to the stored rows and back to the page. The fixture keeps trade 3021 in a
 * database in a temp folder, and each test adds a view whose services lead to that database, to
 * loopback servers with scripted answers and to recording vectors. Page clicks take effect while
 * events are pumped, so tests wait for a condition after a click. Answers have to be scripted
 * before the click that uses them. A change to a stored trade shows up once another key was asked
 * for in between.
 */
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/DatabaseFolders.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"
#include "net/BuyerChat.h"
#include "net/DaxDecrypt.h"
#include "net/ReceiverDecrypt.h"
#include "net/TradeLevelCalls.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "tests/fakes/FakeVendorServer.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "tests/support/TestData.h"
#include "tests/trades/DetailCardCalls.h"
#include "tests/trades/DetailSamples.h"
#include "tests/ui/UiTestPump.h"
#include "trades/ui/OrderInfoView.h"
#include "trades/ui/TradeInfoView.h"
#include "ui/MarkupContext.h"
#include "ui/PopupControl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

namespace {

using daxfake::FakePlatformRelay;
using daxtest::Has;
using daxtest::PumpUntil;
using daxtest::ShownWindow;

// Gives the value of the code as text, so callers compare with "1" or "2" and not with numbers.
// The success flag of RunScript is dropped: for PageHas a script that could not run yet simply
// counts as not found, and it asks again.
wxString Script(CHtmlBrowse& browse, const wxString& code)
{
    wxString result;
    browse.GetWebView()->RunScript(code, &result);
    return result;
}

// The chat opener takes ownership of its client, so the addresses go into a vector of the fixture,
// where the test can still read them. That vector has to outlive the client.
class RecordingImClient : public IImClient {
public:
    explicit RecordingImClient(std::vector<std::wstring>& sent) : m_sent(sent) {}
    void SendMessageUrl(const std::wstring& address) override { m_sent.push_back(address); }

private:
    std::vector<std::wstring>& m_sent;
};

// The world of both views: a trade database of the test's own holding one
// trade of three sub-orders with a package and log entries, the loopback
// relay and vendor server behind the views' calls, and recorders for the
// message box, the chat and the browser.
class DetailViewsTest : public daxtest::PlatformCallFixture {
protected:
    void SetUp() override
    {
        m_root = daxtest::MakeTempDir("detailviews");
        // Has to come before Open, which is given a bare database name and no path.
        SetDatabaseRootFolder(m_root);
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        m_vendor.AddApp("main-key", "main-secret");
        m_dax.SetServerUrls(m_vendor.FirstUrl(), m_vendor.SecondUrl());
        // The slow client talks to the same relay as the usual one but has its own waiter, so a
        // test can catch it waiting between two tries.
        m_slowClient.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
        StoreTrade(daxtest::DetailTrade(3));
        StorePackage();
        // ExecDML gives the number of changed rows, hence 2. The entries belong to different
        // sub-orders, 301 and 302, which lets the sub-order view's log tab prove that it filters
        // by sub-order.
        ASSERT_EQ(m_db.ExecDML("insert into oper_log(tid,oid,opertype,desc,created) values "
                               "('3021','301',4,'ZT1','2023-11-14 10:00:00'),"
                               "('3021','302',7,'P1','2023-11-14 11:00:00');"),
                  2);
        m_frame = new wxFrame(nullptr, wxID_ANY, "detail", wxDefaultPosition, wxSize(1000, 700));
        // AddView puts its view into this sizer, so the frame needs one before any test body runs.
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy on a frame only marks it for deletion, which happens once events are handled.
        // Pumping for 20 ms lets the views go while the database their services point to is still
        // open.
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
        m_db.close();
        SetDatabaseRootFolder({});
        // The folder goes last, after the database in it was closed, since an open file can block
        // the removal.
        std::filesystem::remove_all(m_root);
    }

    // An ASSERT in here leaves this helper and not the calling test, which then runs on with a
    // failure recorded.
    void StoreTrade(TradeWithOrders trade)
    {
        ASSERT_EQ(InsertTrade(m_db, L"", trade.trade), 1);
        for (auto& order : trade.orders)
            ASSERT_EQ(InsertOrder(m_db, L"", *order), 1);
    }
    // Package P1 is stored three ways that have to agree: the batch row it names, the oids text
    // "301,302", and one package_oid row per sub-order. Sub-order 303 is in no package.
    void StorePackage()
    {
        ASSERT_EQ(m_db.ExecDML("insert into batchpackage(id,dbflag,name,created) values "
                               "(1,0,'第一批','2023-11-14 09:00:00');"),
                  1);
        ASSERT_EQ(m_db.ExecDML("insert into packageinfo(id,batch_id,packagecode,oids,expressname,"
                               "waybill_code) values (1,1,'P1','301,302','中通','ZT1');"),
                  1);
        ASSERT_EQ(m_db.ExecDML("insert into package_oid(dbflag,package_id,tid,oid) values "
                               "(0,1,'3021','301'),(0,1,'3021','302');"),
                  2);
    }

    PlatformCallContext Context(CTaobaoClient& client)
    {
        return daxtest::DetailCallContext(client, m_list, m_db);
    }
    // The lambdas hold the fixture and the client by reference, so both must outlive the view.
    // They do, as the clients are fixture members and TearDown destroys the frame first.
    DetailViewServices Services(CTaobaoClient& client)
    {
        DetailViewServices services;
        // The cast makes the lambda return the base class pointer instead of CUserTradeDB*.
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        services.settings = {L"https://web.test", L"https://icon.test", L"https://trade.test",
                             L"https://chat.test"};
        daxtest::SetCardDecryptCalls(services.calls, client, m_dax, m_list, m_db);
        services.calls.extendNumber = [this, &client](const TradeRecord& trade,
                                                      ManualResetEvent* cancel) {
            // The new number and its expiry end in these locals and are dropped. The view gets
            // just the result of the call, so the page it rebuilds cannot take the number from
            // here.
            std::wstring secretNo, expireTime;
            return SecretExtend(trade.seller_nick, trade.tid, trade.encrypt_receiver_address,
                                &trade, &trade, secretNo, expireTime, Context(client), cancel);
        };
        services.now = [] { return FormatNow(); };
        services.openChat = [this](const std::wstring& seller, const std::wstring& buyer) {
            m_chatOpener.OpenBuyerChat(seller, buyer.c_str());
        };
        services.openUrl = [this](const std::string& address) {
            m_opened.push_back(address);
            return true;
        };
        // Answers OK at once, so no modal box blocks the test. The style is kept because a test
        // checks the icon; the caption is not kept.
        services.message = [this](wxWindow*, const wxString& text, const wxString&, long style) {
            m_messages.push_back({text.ToStdWstring(), L"", style});
            return wxOK;
        };
        return services;
    }
    // The view is a child of the frame, which deletes it, so a plain pointer is handed out. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    template <class View> View* AddView(CTaobaoClient& client)
    {
        auto* view = new View(Services(client));
        EXPECT_TRUE(view->Create(m_frame));
        m_frame->GetSizer()->Add(view, 1, wxEXPAND);
        m_frame->Show();
        m_frame->Layout();
        return view;
    }

    /// Waits until the browser's document has an element the selector finds.
    static bool PageHas(CHtmlBrowse& browse, const char* selector)
    {
        // The page loads in the background, so the question is repeated until the element exists
        // or the wait runs out. The selector is put between single quotes, so selectors passed in
        // must use double quotes, as in td[rowspan="3"].
        return PumpUntil([&] {
            return Script(browse, wxString::Format("document.querySelector('%s') ? 1 : 0",
                                                   selector)) == "1";
        });
    }
    /// Clicks the element the selector finds, as the seller's click does.
    static void Click(CHtmlBrowse& browse, const char* selector)
    {
        ASSERT_TRUE(PageHas(browse, selector)) << selector;
        // The closing 1 gives the script a plain value, because click() itself returns undefined.
        Script(browse, wxString::Format("document.querySelector('%s').click(); 1", selector));
    }
    static void SelectTab(CHtmlTabView& view, int index)
    {
        // ChangeSelection switches the page without sending an event, so the view would not
        // notice. The page-changed event is therefore built by hand, with the id and sender that a
        // user's click would carry.
        view.GetTabControl()->ChangeSelection(index);
        wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, CHtmlTabView::kTabControlId, index);
        changed.SetEventObject(view.GetTabControl());
        view.GetTabControl()->GetEventHandler()->ProcessEvent(changed);
    }
    static CPopupControl* ShownCard() { return ShownWindow<CPopupControl>(); }
    static void CloseCards()
    {
        while (CPopupControl* card = ShownCard()) {
            // Hidden first, so that the next ShownCard does not find the same card again while its
            // deletion is still pending, which would keep the loop going.
            card->Hide();
            card->Destroy();
        }
    }
    void ScriptVirtualDecrypt()
    {
        // One answer, enough for one card. Its number 17100002222 is the one the trade page later
        // shows as the virtual number.
        m_relay.Script(
            "taobao.top.oaid.decrypt",
            {{daxfake::OaidDecryptAnswer({{"孙七", "17100002222", "", "文三路1号", "true"}})}});
    }

    std::filesystem::path m_root;
    CUserTradeDB m_db;
    daxfake::FakeVendorServer m_vendor;
    CDaxHttpClient m_dax;
    // Declared before the client that is given its address: members are destroyed in reverse
    // order, so the waiter outlives the client.
    daxtest::CancelWaiter m_slowWaiter;
    CTaobaoClient m_slowClient{nullptr, &m_scheduler, &m_slowWaiter};
    wxFrame* m_frame = nullptr;
    /// The addresses the IM client was sent.
    std::vector<std::wstring> m_chats;
    // The factory reads m_chats when it is called, and each client it makes writes into that same
    // vector.
    CBuyerChatOpener m_chatOpener{
        [this] { return std::unique_ptr<IImClient>(std::make_unique<RecordingImClient>(m_chats)); },
        L"app-key"};
    std::vector<std::string> m_opened;
    std::vector<daxtest::ShownMessage> m_messages;
};

TEST_F(DetailViewsTest, TradeViewShowsItsThreeTabsOfTheStoredTrade)
{
    auto* view = AddView<CTradeInfoView>(m_client);
    CHtmlTabControl* tabs = view->GetTabControl();
    ASSERT_EQ(tabs->GetPageCount(), 3u);
    EXPECT_EQ(tabs->GetPageText(0), wxString::FromUTF8("订单信息"));
    EXPECT_EQ(tabs->GetPageText(1), wxString::FromUTF8("订单包裹信息"));
    EXPECT_EQ(tabs->GetPageText(2), wxString::FromUTF8("操作日志"));
    EXPECT_EQ(tabs->GetSelection(), 0);
    // Switching tabs before any trade was shown must leave the page empty rather than build one
    // from a missing trade.
    SelectTab(*view, 1);
    EXPECT_TRUE(view->GetShownPage().empty()) << "nothing shown before a trade";

    SelectTab(*view, 0);
    view->ShowTradeByTid(L"3021");
    EXPECT_TRUE(Has(view->GetShownPage(), L"宝贝303"));
    ASSERT_TRUE(PageHas(*view->GetBrowse(), "td[rowspan=\"3\"]"));
    // The trade has three sub-orders, so cells that belong to the trade as a whole span three
    // rows. There are two such cells, and they appear once instead of once per sub-order.
    EXPECT_EQ(Script(*view->GetBrowse(), "document.querySelectorAll('td[rowspan]').length"), "2");

    SelectTab(*view, 1);
    EXPECT_TRUE(Has(view->GetShownPage(), L"<td>第一批</td><td>P1</td><td>301,302</td>"));
    SelectTab(*view, 2);
    // The two log entries differ in opertype. The one of type 4 gets the waybill label in front of
    // its text ZT1, the one of type 7 shows its text P1 as it is.
    EXPECT_TRUE(Has(view->GetShownPage(), L"<td>面单号：ZT1</td>"));
    EXPECT_TRUE(Has(view->GetShownPage(), L"<td>P1</td>"));

    const std::wstring logPage = view->GetShownPage();
    view->ShowTradeByTid(L"no-such-trade");
    EXPECT_EQ(view->GetShownPage(), logPage) << "a trade not stored keeps the page";
}

TEST_F(DetailViewsTest, TheSameTradeIsNotReadAgainUntilAnotherWasShown)
{
    TradeWithOrders other = daxtest::DetailTrade(1);
    // The second trade gets keys of its own, tid 4000 and oid 401, since DetailTrade would
    // otherwise give it those of the trade already stored.
    other.trade.tid = L"4000";
    other.orders[0]->tid = L"4000";
    other.orders[0]->oid = L"401";
    StoreTrade(std::move(other));
    auto* view = AddView<CTradeInfoView>(m_client);
    view->ShowTradeByTid(L"3021");
    // Written straight to the database, so the view is not told. The memo label then tells whether
    // the trade was read again, because it appears only when there is a memo.
    ASSERT_EQ(m_db.ExecDML("update trade set seller_memo='新备注' where tid='3021';"), 1);
    view->ShowTradeByTid(L"3021");
    EXPECT_FALSE(Has(view->GetShownPage(), L"卖家备注"));
    view->ShowTradeByTid(L"4000");
    view->ShowTradeByTid(L"3021");
    EXPECT_TRUE(Has(view->GetShownPage(), L"卖家备注"));
}

TEST_F(DetailViewsTest, TradeViewCardByOaidShowsTheBuyerAndTheStoredVirtualNumber)
{
    ScriptVirtualDecrypt();
    auto* view = AddView<CTradeInfoView>(m_client);
    view->ShowTradeByTid(L"3021");
    EXPECT_FALSE(Has(view->GetShownPage(), L"虚拟手机号"));
    Click(*view->GetBrowse(), "input[type=image]");
    ASSERT_TRUE(PumpUntil([] { return ShownCard() != nullptr; }));
    EXPECT_TRUE(m_messages.empty());
    // One relay call serves both the card and the rebuilt page, so the rebuild does not decrypt a
    // second time.
    EXPECT_EQ(m_relay.CallCount("taobao.top.oaid.decrypt"), 1);
    EXPECT_TRUE(Has(view->GetShownPage(), L"虚拟手机号：17100002222"))
        << "the trade page is built again";

    CPopupControl* card = ShownCard();
    const auto& item = card->GetItems().at(0);
    ASSERT_EQ(item.scene.links.size(), 1u);
    const wxRect link = ToWxRect(item.scene.links[0].rect);
    // The card is painted and has no child control for the link, so the click goes two pixels
    // inside the top left corner of the link's rectangle.
    EXPECT_TRUE(card->ClickAt(link.GetPosition() + wxPoint(2, 2)));
    // The uid is the buyer's name as percent-encoded UTF-8, three bytes per character: 买家甲 becomes
    // %E4%B9%B0, %E5%AE%B6 and %E7%94%B2.
    EXPECT_EQ(m_opened, std::vector<std::string>{"https://chat.test/getcid.aw?v=3&groupid=0&s=1&"
                                                 "charset=utf-8&uid=%E4%B9%B0%E5%AE%B6%E7%94%B2"
                                                 "&site=cntaobao"});
    CloseCards();
}

TEST_F(DetailViewsTest, CardFailuresWarnWithThePathsErrorText)
{
    m_relay.Script("taobao.top.oaid.decrypt",
                   {{FakePlatformRelay::ErrorAnswer(27, "Invalid oaid", "isv.oaid-invalid")}});
    auto* view = AddView<CTradeInfoView>(m_client);
    view->ShowTradeByTid(L"3021");
    const std::wstring before = view->GetShownPage();
    Click(*view->GetBrowse(), "input[type=image]");
    ASSERT_TRUE(PumpUntil([&] { return !m_messages.empty(); }));
    EXPECT_TRUE(Has(m_messages[0].text, L"Invalid oaid")) << m_messages[0].text;
    // Tested as a bit, since the style may carry button flags as well.
    EXPECT_TRUE(m_messages[0].style & wxICON_EXCLAMATION);
    EXPECT_EQ(ShownCard(), nullptr);
    EXPECT_EQ(view->GetShownPage(), before);

    // With this value in encrypt_receiver_name the card takes the vendor path instead of the OAID
    // one.
    ASSERT_EQ(m_db.ExecDML("update trade set encrypt_receiver_name='~n~' where tid='3021';"), 1);
    // Trade 4000 is not stored in this test. Asking for it still makes the view give up its held
    // trade, so the next call reads 3021 with the changed column.
    view->ShowTradeByTid(L"4000");
    view->ShowTradeByTid(L"3021");
    // Both vendor servers are made to fail, so an attempt at the second one after the first cannot
    // bring up a card.
    m_vendor.First().Script("dax.open.decrypt.batch",
                            {{FakePlatformRelay::ErrorAnswer(50, "vendor down")}});
    m_vendor.Second().Script("dax.open.decrypt.batch",
                             {{FakePlatformRelay::ErrorAnswer(50, "vendor down")}});
    Click(*view->GetBrowse(), "input[type=image]");
    ASSERT_TRUE(PumpUntil([&] { return m_messages.size() == 2; }));
    EXPECT_TRUE(Has(m_messages[1].text, L"vendor down")) << m_messages[1].text;
    // Still the one call from the first half of the test.
    EXPECT_EQ(m_relay.CallCount("taobao.top.oaid.decrypt"), 1) << "the vendor path, not the OAID";
    EXPECT_EQ(ShownCard(), nullptr);
}

TEST_F(DetailViewsTest, VendorPathCardShowsTheDecryptedTexts)
{
    ASSERT_EQ(m_db.ExecDML("update trade set encrypt_receiver_name='~n~' where tid='3021';"), 1);
    // The answer has object ids 0, 1 and 3 and leaves out 2, and the card must come up without a
    // warning all the same. The marker within the digits of object 3 is what makes the number
    // count as virtual.
    m_vendor.First().Script(
        "dax.open.decrypt.batch",
        {{R"({"open_decrypt_batch_response":{"data_decrypt_list":[)"
          R"({"object_id":"0","decrypted_data":"买家<甲>"},{"object_id":"1","decrypted_data":"王五"},)"
          R"({"object_id":"3","decrypted_data":"1[虚拟号]3800001111"}]}})"}});
    auto* view = AddView<CTradeInfoView>(m_client);
    view->ShowTradeByTid(L"3021");
    Click(*view->GetBrowse(), "input[type=image]");
    ASSERT_TRUE(PumpUntil([] { return ShownCard() != nullptr; }));
    EXPECT_TRUE(m_messages.empty());
    const auto& item = ShownCard()->GetItems().at(0);
    ASSERT_NE(item.element, nullptr);
    // Five rows for a plain number plus the two notes make seven.
    EXPECT_EQ(item.element->Root().rows.size(), 7u) << "a virtual number adds the two notes";
    ASSERT_EQ(item.scene.links.size(), 1u);
    EXPECT_TRUE(
        ShownCard()->ClickAt(ToWxRect(item.scene.links[0].rect).GetPosition() + wxPoint(2, 2)));
    ASSERT_EQ(m_opened.size(), 1u);
    // The angle brackets of the name arrive as %3C and %3E, so the link carries the name itself
    // and not a form escaped for the card's markup.
    EXPECT_TRUE(m_opened[0].ends_with("uid=%E4%B9%B0%E5%AE%B6%3C%E7%94%B2%3E&site=cntaobao"));
    CloseCards();
}

TEST_F(DetailViewsTest, ACancelledCardShowsNothing)
{
    // Each of these answers makes the client wait and try again. Eleven are more than the test
    // uses, so the tries end through the cancel and not for want of answers.
    for (int i = 0; i < 11; ++i)
        m_relay.Script("taobao.top.oaid.decrypt",
                       {{FakePlatformRelay::ErrorAnswer(7, "App Call Limited")}});
    auto* view = AddView<CTradeInfoView>(m_slowClient);
    view->ShowTradeByTid(L"3021");
    bool cancelled = false;
    // Set up before the click, because the progress dialog is modal and the cancel has to come
    // from within its event loop. It holds back until the client really waits between two tries.
    daxtest::CModalDriver driver([&] {
        auto* progress = ShownWindow<CPlatformCallProgressDlg>();
        if (progress == nullptr || !m_slowWaiter.Waiting())
            return false;
        daxtest::PostClick(progress->CancelButton());
        cancelled = true;
        return true;
    });
    Click(*view->GetBrowse(), "input[type=image]");
    ASSERT_TRUE(
        PumpUntil([&] { return cancelled && ShownWindow<CPlatformCallProgressDlg>() == nullptr; }));
    // A card or message that came late would show up in this time, which gives the checks for
    // their absence some weight.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(ShownCard(), nullptr);
    EXPECT_LT(m_relay.CallCount("taobao.top.oaid.decrypt"), 11);
}

TEST_F(DetailViewsTest, ExtensionRebuildsThePageWithTheNewExpiry)
{
    // The stored number runs out in two days, near enough for the page to offer the extension
    // form. The answer below moves the expiry to twelve days ahead, where the form is gone.
    m_db.UpsertVirtualMobile(L"小店", L"3021", L"OAID-1", L"1005", L"170-1", 0,
                             FormatNowPlusSeconds(2 * 86400));
    const std::string newExpiry = WideToUtf8A(FormatNowPlusSeconds(12 * 86400));
    // The answers are used in order: the first click is refused, the second one gets number 170-2.
    m_relay.Script(
        "taobao.top.secret.extend",
        {{FakePlatformRelay::ErrorAnswer(40, "Missing required arguments", "isv.refused")},
         {daxfake::SecretExtendAnswer("170-2", newExpiry)}});
    auto* view = AddView<CTradeInfoView>(m_client);
    view->ShowTradeByTid(L"3021");
    ASSERT_TRUE(Has(view->GetShownPage(), L"虚拟手机号：170-1"));
    const std::wstring before = view->GetShownPage();

    Click(*view->GetBrowse(), "form[action$=\"dax_secret_extend\"] input[type=submit]");
    ASSERT_TRUE(PumpUntil([&] { return m_relay.CallCount("taobao.top.secret.extend") == 1; }));
    // The call is counted when the relay gets it, before the view has dealt with the answer.
    // Waiting for the dialog to go and a little longer makes the comparison with the old page
    // meaningful.
    PumpUntil([] { return ShownWindow<CPlatformCallProgressDlg>() == nullptr; });
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(view->GetShownPage(), before) << "a refusal changes nothing";
    EXPECT_TRUE(m_messages.empty());

    Click(*view->GetBrowse(), "form[action$=\"dax_secret_extend\"] input[type=submit]");
    ASSERT_TRUE(PumpUntil([&] { return Has(view->GetShownPage(), L"虚拟手机号：170-2"); }));
    EXPECT_TRUE(Has(view->GetShownPage(), L"虚拟号有效期：" + Utf8ToWide(newExpiry)));
    EXPECT_FALSE(Has(view->GetShownPage(), L"延长使用期")) << "twelve days left";
}

TEST_F(DetailViewsTest, ChatFormSendsTheSellerAndTheBuyersOpenId)
{
    auto* view = AddView<CTradeInfoView>(m_client);
    view->ShowTradeByTid(L"3021");
    Click(*view->GetBrowse(), "form[action$=\"dax_open_aliim\"] input[type=submit]");
    ASSERT_TRUE(PumpUntil([&] { return !m_chats.empty(); }));
    EXPECT_EQ(m_chats,
              std::vector<std::wstring>{BuildBuyerChatUrl(L"小店", L"AAopen1", L"app-key")});

    // Commands are matched without regard to case, and their fields come as name=value, each ended
    // by a tab. Of the three calls here only this one sends a chat: the next has no buyer and the
    // last is unknown. With the click above that makes two.
    view->OnPageCommand(L"TB_ORV:DAX_OPEN_ALIIM", L"seller_nick=小店\tbuyer_nick=B2\t");
    view->OnPageCommand(L"tb_orv:dax_open_aliim", L"seller_nick=小店\t");
    view->OnPageCommand(L"tb_orv:unknown", L"buyer_nick=B3\t");
    ASSERT_EQ(m_chats.size(), 2u);
    EXPECT_EQ(m_chats[1], BuildBuyerChatUrl(L"小店", L"B2", L"app-key"));
}

TEST_F(DetailViewsTest, CommandsWithoutATidOrTradeDoNothing)
{
    auto* view = AddView<CTradeInfoView>(m_client);
    // Called directly, since without a shown trade there is no page to click in. The three cases
    // are no trade shown, no tid field, and an empty tid.
    view->OnPageCommand(L"tb_orv:dax_open_decrypt_batch", L"tid=3021\t");
    view->ShowTradeByTid(L"3021");
    view->OnPageCommand(L"tb_orv:dax_open_decrypt_batch", L"seller_nick=小店\t");
    view->OnPageCommand(L"tb_orv:dax_secret_extend", L"tid=\t");
    EXPECT_EQ(ShownWindow<CPlatformCallProgressDlg>(), nullptr);
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST_F(DetailViewsTest, AFailingLogQueryShowsTheHeadOnly)
{
    auto* view = AddView<CTradeInfoView>(m_client);
    view->ShowTradeByTid(L"3021");
    // Dropped after the trade was shown, which works because the log is read when its tab is
    // selected and not together with the trade.
    ASSERT_GE(m_db.ExecDML("drop table oper_log;"), 0);
    SelectTab(*view, 2);
    EXPECT_TRUE(Has(view->GetShownPage(), L"<td>备注</td>"));
    EXPECT_FALSE(Has(view->GetShownPage(), L"ZT1"));
    ASSERT_TRUE(PageHas(*view->GetBrowse(), "table.head"));
    SelectTab(*view, 0);
    EXPECT_TRUE(Has(view->GetShownPage(), L"宝贝301"));
}

TEST_F(DetailViewsTest, OrderViewOpensOnTheSubOrderAndReadsATradeOnce)
{
    auto* view = AddView<COrderInfoView>(m_client);
    CHtmlTabControl* tabs = view->GetTabControl();
    ASSERT_EQ(tabs->GetPageCount(), 4u);
    EXPECT_EQ(tabs->GetPageText(0), wxString::FromUTF8("所属订单信息"));
    EXPECT_EQ(tabs->GetPageText(1), wxString::FromUTF8("当前子订单信息"));
    EXPECT_EQ(tabs->GetPageText(2), wxString::FromUTF8("包裹信息"));
    EXPECT_EQ(tabs->GetPageText(3), wxString::FromUTF8("操作日志"));
    EXPECT_EQ(tabs->GetSelection(), 1);

    view->ShowOrderByOid(L"301");
    EXPECT_EQ(view->GetTid(), L"3021");
    EXPECT_TRUE(Has(view->GetShownPage(), L"宝贝301"));
    // Changes a title behind the view's back. Going from 301 to 302 stays within trade 3021, so
    // the held trade is used and the old title is still shown.
    ASSERT_EQ(m_db.ExecDML("update tradeorder set title='改名' where oid='302';"), 1);
    view->SetKey(L"3021", L"302");
    EXPECT_EQ(view->GetOid(), L"302");
    EXPECT_TRUE(Has(view->GetShownPage(), L"宝贝302")) << "the trade loaded first";
    EXPECT_FALSE(Has(view->GetShownPage(), L"宝贝301"));
    ASSERT_TRUE(PageHas(*view->GetBrowse(), "td.goods"));

    SelectTab(*view, 0);
    EXPECT_EQ(daxtest::CountOf(view->GetShownPage(), L"<td class=\"goods\">"), 3u);
    SelectTab(*view, 2);
    EXPECT_TRUE(Has(view->GetShownPage(), L"<td>P1</td><td>中通</td>"));
    SelectTab(*view, 3);
    EXPECT_TRUE(Has(view->GetShownPage(), L"<td>P1</td></tr>"));
    EXPECT_FALSE(Has(view->GetShownPage(), L"面单号：ZT1")) << "sub-order 301's entry";

    const std::wstring logPage = view->GetShownPage();
    // The empty key leaves the page alone but drops the held trade, which is why the same key
    // afterwards reads the new title.
    view->SetKey(L"", L"");
    EXPECT_EQ(view->GetShownPage(), logPage) << "no trade: the page stays";
    view->SetKey(L"3021", L"302");
    SelectTab(*view, 1);
    EXPECT_TRUE(Has(view->GetShownPage(), L"改名")) << "read again after another key";
}

TEST_F(DetailViewsTest, OrderViewCardIsShownWithoutRebuildingThePage)
{
    ScriptVirtualDecrypt();
    auto* view = AddView<COrderInfoView>(m_client);
    view->SetKey(L"3021", L"301");
    const std::wstring before = view->GetShownPage();
    Click(*view->GetBrowse(), "input[type=image]");
    ASSERT_TRUE(PumpUntil([] { return ShownCard() != nullptr; }));
    // The decrypt answer is the one that makes the trade view rebuild its page; this view shows
    // the card and leaves its page as it was.
    EXPECT_EQ(view->GetShownPage(), before);
    EXPECT_EQ(ShownCard()->GetItems().at(0).element->Root().rows.size(), 7u);
    CloseCards();
    view->OnPageCommand(L"tb_orv:dax_secret_extend", L"tid=3021\t");
    view->OnPageCommand(L"tb_orv:dax_open_aliim", L"buyer_nick=x\t");
    EXPECT_TRUE(m_chats.empty()) << "the sub-order view answers the card only";
    EXPECT_EQ(m_relay.CallCount("taobao.top.secret.extend"), 0);
}

} // namespace
