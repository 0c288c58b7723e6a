/*
 * Shows stored packages in a two-tab HTML view and checks the page texts, when a package is read
 * again, and the buyer card behind the lock picture. A click in the web page becomes a page
 * command, which leads to a decryption call answered by the loopback relay or by the vendor
 * servers. The outcome is either a popup card or a warning kept in m_messages. Pages and answers
 * arrive through events, so the tests pump until a state appears, and call Settle() before they
 * check that nothing came.
 */
#include "common/StringHelpers.h"
#include "common/TimeTexts.h"
#include "db/DatabaseFolders.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "packages/ui/PackageInfoView.h"
#include "tests/fakes/FakeVendorServer.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "tests/support/TestData.h"
#include "tests/trades/DetailCardCalls.h"
#include "tests/trades/DetailSamples.h"
#include "tests/ui/UiTestPump.h"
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

// A trade database holding trade 3021 (sub-orders 301-303), package 1 of its
// 301 and 303 with two log rows, and package 2 without trades; the loopback
// relay and vendor server behind the card's decryption.
class PackageInfoViewTest : public daxtest::PlatformCallFixture {
protected:
    void SetUp() override
    {
        m_root = daxtest::MakeTempDir("packageinfoview");
        // Set before Open(), which gets a name and no path, so that the database lands in the
        // temporary folder.
        SetDatabaseRootFolder(m_root);
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        m_vendor.AddApp("main-key", "main-secret");
        m_dax.SetServerUrls(m_vendor.FirstUrl(), m_vendor.SecondUrl());
        m_slowClient.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
        TradeWithOrders trade = daxtest::DetailTrade(3);
        ASSERT_EQ(InsertTrade(m_db, L"", trade.trade), 1);
        for (auto& order : trade.orders)
            ASSERT_EQ(InsertOrder(m_db, L"", *order), 1);
        ASSERT_EQ(m_db.ExecDML("insert into batchpackage(id,dbflag,name,created) values "
                               "(1,0,'第一批','2023-11-14 09:00:00');"),
                  1);
        // The tidex column holds JSON: a list of trades, each with the sub-orders that went into
        // the package. Leaving 302 out lets a test see that the page follows this list and not the
        // whole trade. The angle brackets in the code P<1> are there to check escaping.
        ASSERT_EQ(m_db.ExecDMLWide(
                      L"insert into packageinfo(id,batch_id,packagecode,seller_nick,"
                      L"receiver_name,receiver_mobile,tidex) values "
                      L"(1,1,'P<1>','小店','张*','138****0000',"
                      L"'[{\"tid\":\"3021\",\"oids\":[{\"oid\":\"301\"},{\"oid\":\"303\"}]}]'),"
                      L"(2,1,'P2','小店','李*','139','');"),
                  2);
        // Type 1 is shown as 生成包裹 and type 9 as 未知操作, so the log covers a known and an unknown
        // operation.
        ASSERT_EQ(m_db.ExecDML("insert into oper_log(packageid,opertype,desc,created) values "
                               "('1',1,'建','2023-11-14 09:00:00'),"
                               "('1',9,'?','2023-11-14 09:30:00');"),
                  2);
        m_frame = new wxFrame(nullptr, wxID_ANY, "package", wxDefaultPosition, wxSize(1000, 700));
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void TearDown() override
    {
        // The order counts: the windows go first, and the pump runs the frame's deferred deletion
        // while the database the view reads is still open. The folder is removed last, because an
        // open file can block that on Windows.
        CloseCards();
        m_frame->Destroy();
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
        m_db.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_root);
    }

    // The callbacks capture the fixture, so the view must not outlive it. Opened addresses and
    // messages are collected in vectors, so no browser starts and no message box blocks a test.
    DetailViewServices Services(CTaobaoClient& client)
    {
        DetailViewServices services;
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        services.settings = {L"https://web.test", L"https://icon.test", L"https://trade.test",
                             L"https://chat.test"};
        daxtest::SetCardDecryptCalls(services.calls, client, m_dax, m_list, m_db);
        services.openUrl = [this](const std::string& address) {
            m_opened.push_back(address);
            return true;
        };
        services.message = [this](wxWindow*, const wxString& text, const wxString&, long style) {
            // The caption is dropped, but the style is kept because a test looks for the warning
            // icon in it.
            m_messages.push_back({text.ToStdWstring(), L"", style});
            return wxOK;
        };
        return services;
    }
    // The frame becomes the parent and deletes the view, so callers use the pointer until TearDown
    // and do not free it. The layout pass after Show() gives the view its size inside the frame.
    CPackageInfoView* AddView(CTaobaoClient& client)
    {
        auto* view = new CPackageInfoView(Services(client));
        EXPECT_TRUE(view->Create(m_frame));
        m_frame->GetSizer()->Add(view, 1, wxEXPAND);
        m_frame->Show();
        m_frame->Layout();
        return view;
    }

    // RunScript() hands back the value of the last expression as text, which is why callers
    // compare with "1" or "2" and not with numbers.
    static wxString Script(CHtmlBrowse& browse, const wxString& code)
    {
        wxString result;
        browse.GetWebView()->RunScript(code, &result);
        return result;
    }
    /// Clicks the form's lock picture, as the seller's click does.
    static void ClickLock(CHtmlBrowse& browse)
    {
        // The page loads asynchronously, so the picture is awaited before it is clicked.
        ASSERT_TRUE(PumpUntil([&] {
            return Script(browse, "document.querySelector('input[type=image]') ? 1 : 0") == "1";
        }));
        // The closing 1 gives the script a plain value, since click() itself returns undefined.
        Script(browse, "document.querySelector('input[type=image]').click(); 1");
    }
    static void SelectTab(CHtmlTabView& view, int index)
    {
        // ChangeSelection() switches the page without sending an event, unlike SetSelection(). The
        // page-changed event is therefore built by hand, with the control's id and object, and
        // handled before this returns.
        view.GetTabControl()->ChangeSelection(index);
        wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, CHtmlTabView::kTabControlId, index);
        changed.SetEventObject(view.GetTabControl());
        view.GetTabControl()->GetEventHandler()->ProcessEvent(changed);
    }
    static CPopupControl* ShownCard() { return ShownWindow<CPopupControl>(); }
    static void CloseCards()
    {
        while (CPopupControl* card = ShownCard()) {
            // Hiding comes first because the loop looks for shown cards: if Destroy() only
            // schedules the deletion, a card still visible would be found again.
            card->Hide();
            card->Destroy();
        }
    }
    /// Lets late answers arrive before checking that nothing was shown.
    static void Settle()
    {
        // The condition stays false, so the events are pumped for the full 150 ms.
        PumpUntil([] { return false; }, std::chrono::milliseconds(150));
    }

    std::filesystem::path m_root;
    CUserTradeDB m_db;
    daxfake::FakeVendorServer m_vendor;
    CDaxHttpClient m_dax;
    // Declared before the client that takes its address, so it is constructed earlier and
    // destroyed later. Through it the cancel test can tell when the client is waiting between two
    // tries.
    daxtest::CancelWaiter m_slowWaiter;
    CTaobaoClient m_slowClient{nullptr, &m_scheduler, &m_slowWaiter};
    wxFrame* m_frame = nullptr;
    std::vector<std::string> m_opened;
    std::vector<daxtest::ShownMessage> m_messages;
};

TEST_F(PackageInfoViewTest, TabsShowThePackageAndItsLogAndASelectionReloadsOnlyAnotherId)
{
    CPackageInfoView* view = AddView(m_client);
    CHtmlTabControl* tabs = view->GetTabControl();
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    EXPECT_EQ(tabs->GetPageText(0), wxString::FromUTF8("包裹信息"));
    EXPECT_EQ(tabs->GetPageText(1), wxString::FromUTF8("操作日志"));
    EXPECT_EQ(tabs->GetSelection(), 0);
    SelectTab(*view, 1);
    EXPECT_TRUE(view->GetShownPage().empty()) << "nothing shown before a package";
    // Back to the first tab, so that the key set next shows the package page and not the log.
    SelectTab(*view, 0);

    view->SetKey(L"1");
    const std::wstring page = view->GetShownPage();
    EXPECT_TRUE(Has(page, L"P&lt;1&gt;"));
    // The link's ampersand is escaped in the page source, and including it makes the id match in
    // full.
    EXPECT_TRUE(Has(page, L"tradeID=301&amp;"));
    EXPECT_TRUE(Has(page, L"tradeID=303&amp;"));
    EXPECT_FALSE(Has(page, L"tradeID=302")) << "not in the package";
    EXPECT_TRUE(Has(page, L"op_memo_2.png"));
    // The page text is available at once, but the web view loads it later. Two linked pictures are
    // expected, one each for 301 and 303.
    ASSERT_TRUE(PumpUntil([&] {
        return Script(*view->GetBrowse(),
                      "document.querySelectorAll('a[target=_blank] img').length") == "2";
    }));

    // The same id reads nothing again; switching tabs builds from the stored package.
    ASSERT_EQ(m_db.ExecDML("update packageinfo set packagecode='NEW' where id=1;"), 1);
    view->SetKey(L"1");
    EXPECT_EQ(view->GetShownPage(), page);
    SelectTab(*view, 1);
    // Log texts stand in the page as hex escapes, so the search uses the escaped form.
    EXPECT_TRUE(Has(view->GetShownPage(), HtmlHexEscape(L"生成包裹")));
    EXPECT_TRUE(Has(view->GetShownPage(), HtmlHexEscape(L"未知操作")));
    SelectTab(*view, 0);
    EXPECT_FALSE(Has(view->GetShownPage(), L"NEW"));

    // Going to package 2 and back makes 1 a different id again, so the row is read and NEW
    // appears.
    view->SetKey(L"2");
    EXPECT_TRUE(Has(view->GetShownPage(), L"P2"));
    view->SetKey(L"1");
    EXPECT_TRUE(Has(view->GetShownPage(), L"NEW"));

    // A package that is not stored keeps the page.
    const std::wstring shown = view->GetShownPage();
    // The key change still drops the current package, so GetPackage() is null while the old page
    // stays on show.
    view->SetKey(L"99");
    EXPECT_EQ(view->GetPackage(), nullptr);
    EXPECT_EQ(view->GetShownPage(), shown);
}

TEST_F(PackageInfoViewTest, LockClickShowsTheFirstTradesBuyerOnlyInTheCard)
{
    m_relay.Script(
        "taobao.top.oaid.decrypt",
        {{daxfake::OaidDecryptAnswer({{"孙七", "17100002222", "", "文三路1号", "false"}})}});
    CPackageInfoView* view = AddView(m_client);
    view->SetKey(L"1");
    // Taken before the click, to compare with the page after decryption.
    const std::wstring page = view->GetShownPage();
    ClickLock(*view->GetBrowse());
    ASSERT_TRUE(PumpUntil([] { return ShownCard() != nullptr; }));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_relay.CallCount("taobao.top.oaid.decrypt"), 1);
    const auto& item = ShownCard()->GetItems().at(0);
    ASSERT_NE(item.element, nullptr);
    // Five rows make up the card for an ordinary number; the next test gets seven for a virtual
    // one.
    EXPECT_EQ(item.element->Root().rows.size(), 5u);
    EXPECT_EQ(view->GetShownPage(), page) << "decrypted texts stay out of the page";
    EXPECT_FALSE(Has(view->GetShownPage(), L"孙七"));

    ASSERT_EQ(item.scene.links.size(), 1u);
    // Two pixels in from the corner puts the point inside the link's rectangle and off its edge.
    EXPECT_TRUE(
        ShownCard()->ClickAt(ToWxRect(item.scene.links[0].rect).GetPosition() + wxPoint(2, 2)));
    ASSERT_EQ(m_opened.size(), 1u);
    // The start of the address is the last of the four settings given in Services().
    EXPECT_TRUE(m_opened[0].starts_with("https://chat.test/")) << m_opened[0];
}

TEST_F(PackageInfoViewTest, VendorPathCardAndFailuresOfBothPaths)
{
    // The trade has no encrypted name yet, so this click takes the OAID path and its error text
    // has to reach the warning.
    m_relay.Script("taobao.top.oaid.decrypt",
                   {{FakePlatformRelay::ErrorAnswer(27, "Invalid oaid", "isv.oaid-invalid")}});
    CPackageInfoView* view = AddView(m_client);
    view->SetKey(L"1");
    ClickLock(*view->GetBrowse());
    ASSERT_TRUE(PumpUntil([&] { return !m_messages.empty(); }));
    EXPECT_TRUE(Has(m_messages[0].text, L"Invalid oaid")) << m_messages[0].text;
    EXPECT_TRUE(m_messages[0].style & wxICON_EXCLAMATION);
    EXPECT_EQ(ShownCard(), nullptr);

    // With an encrypted name the vendor decrypts; its failure warns with its own text.
    ASSERT_EQ(m_db.ExecDML("update trade set encrypt_receiver_name='~n~' where tid='3021';"), 1);
    // Both vendor servers fail, so the warning comes whichever of them is asked.
    m_vendor.First().Script("dax.open.decrypt.batch",
                            {{FakePlatformRelay::ErrorAnswer(50, "vendor down")}});
    m_vendor.Second().Script("dax.open.decrypt.batch",
                             {{FakePlatformRelay::ErrorAnswer(50, "vendor down")}});
    ClickLock(*view->GetBrowse());
    ASSERT_TRUE(PumpUntil([&] { return m_messages.size() == 2; }));
    EXPECT_TRUE(Has(m_messages[1].text, L"vendor down")) << m_messages[1].text;
    EXPECT_EQ(m_relay.CallCount("taobao.top.oaid.decrypt"), 1) << "the vendor path, not the OAID";
    EXPECT_EQ(ShownCard(), nullptr);

    // Each object_id ties a text to its field, and id 2 is left out without keeping the card from
    // opening. The marker inside the number of id 3 makes it a virtual one, which takes the card
    // from five rows to seven.
    m_vendor.First().Script(
        "dax.open.decrypt.batch",
        {{R"({"open_decrypt_batch_response":{"data_decrypt_list":[)"
          R"({"object_id":"0","decrypted_data":"买家<甲>"},{"object_id":"1","decrypted_data":"王五"},)"
          R"({"object_id":"3","decrypted_data":"1[虚拟号]3800001111"}]}})"}});
    ClickLock(*view->GetBrowse());
    ASSERT_TRUE(PumpUntil([] { return ShownCard() != nullptr; }));
    // Still the two earlier warnings: a successful call adds none.
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(ShownCard()->GetItems().at(0).element->Root().rows.size(), 7u)
        << "a virtual number adds the two notes";
}

TEST_F(PackageInfoViewTest, ACancelledCardShowsNothing)
{
    // Each of these answers makes the client wait and try again. Eleven of them leave room for the
    // cancel, and the count below eleven at the end shows that the tries stopped early.
    for (int i = 0; i < 11; ++i)
        m_relay.Script("taobao.top.oaid.decrypt",
                       {{FakePlatformRelay::ErrorAnswer(7, "App Call Limited")}});
    CPackageInfoView* view = AddView(m_slowClient);
    view->SetKey(L"1");
    bool cancelled = false;
    daxtest::CModalDriver driver([&] {
        // Cancel is pressed only when the dialog is up and the client is in its wait, so the click
        // interrupts a wait and not a running call. Until then false keeps the driver polling.
        auto* progress = ShownWindow<CPlatformCallProgressDlg>();
        if (progress == nullptr || !m_slowWaiter.Waiting())
            return false;
        daxtest::PostClick(progress->CancelButton());
        cancelled = true;
        return true;
    });
    ClickLock(*view->GetBrowse());
    // The flag alone is not enough: it is set when the click is posted, before the dialog has
    // closed.
    ASSERT_TRUE(
        PumpUntil([&] { return cancelled && ShownWindow<CPlatformCallProgressDlg>() == nullptr; }));
    Settle();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(ShownCard(), nullptr);
    EXPECT_LT(m_relay.CallCount("taobao.top.oaid.decrypt"), 11);
}

TEST_F(PackageInfoViewTest, CommandsWithoutAPackageIdOrTradesDoNothing)
{
    // A good answer is ready from the start, so a call made by mistake would succeed and show up
    // as a card as well as in the count.
    m_relay.Script(
        "taobao.top.oaid.decrypt",
        {{daxfake::OaidDecryptAnswer({{"孙七", "13800001111", "", "文三路1号", "false"}})}});
    CPackageInfoView* view = AddView(m_client);
    view->SetKey(L"1");
    // The commands go straight to the handler, without the web view. Parameters are name=value
    // pairs ended by tabs, and a quoted value may hold a tab itself. The first call has no
    // package_id, the second ends with an empty one that overrides the 1, and the third is another
    // command.
    view->OnPageCommand(L"tb_orv:dax_open_decrypt_batch", L"seller_nick=\"a\tb\"\t");
    view->OnPageCommand(L"tb_orv:dax_open_decrypt_batch", L"package_id=1\tpackage_id=\t");
    view->OnPageCommand(L"tb_orv:other", L"package_id=1\t");
    // Package 2 exists and its id is given, but its tidex is empty, so there is no trade to
    // decrypt.
    view->SetKey(L"2");
    view->OnPageCommand(L"tb_orv:dax_open_decrypt_batch", L"package_id=2\t");
    Settle();
    EXPECT_EQ(m_relay.CallCount("taobao.top.oaid.decrypt"), 0);
    EXPECT_EQ(ShownCard(), nullptr);

    // Any letter case of the command; the last package_id counts.
    view->SetKey(L"1");
    // The second call above in reverse: the empty id comes first and the 1 last, so package 1 is
    // used and the card opens.
    view->OnPageCommand(L"TB_ORV:Dax_Open_Decrypt_Batch", L"package_id=\tpackage_id=1\t");
    ASSERT_TRUE(PumpUntil([] { return ShownCard() != nullptr; }));
    EXPECT_EQ(ShownCard()->GetItems().at(0).element->Root().rows.size(), 5u);
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
