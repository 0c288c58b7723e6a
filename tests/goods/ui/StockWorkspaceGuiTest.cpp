/*
 * Runs the stock workspace from sign-in to list against a loopback relay, with the test's own
 * databases. A sign-in has to reach four places: the system database, the credential list,
 * g_AppUserList and the account box; the tests compare them after success, refusal and sign-out.
 * SignIn queues the dialog's steps before the command opens the dialog. Messages go to m_shown and
 * opened pages to m_opened, so nothing waits for a user. List results arrive later and are awaited
 * with PumpUntil.
 */
#include "db/AppUserStore.h"
#include "db/DatabaseFolders.h"
#include "db/StockDBList.h"
#include "goods/ui/GoodsDownloadDialogs.h"
#include "goods/ui/StockFrame.h"
#include "goods/ui/StockLoginDialogs.h"
#include "goods/ui/StockReportFrame.h"
#include "goods/ui/StockReportView.h"
#include "goods/ui/StockShortcutBar.h"
#include "goods/ui/StockShortcutPanes.h"
#include "tests/goods/ui/StockWindowTestSupport.h"
#include "ui/AppUserLogoutGaller.h"
#include "ui/DSplitterWnd.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::PumpUntil;
using daxtest::ShownWindow;
using namespace std::chrono_literals;

// Must stay equal to the nick that SetUp registers for code-1, since stores and databases are
// looked up by it.
constexpr const wchar_t* kShop = L"小店";

/// The stock workspace on the test's main window, signing in against the
/// loopback relay with the test's own databases and lists.
class StockWorkspaceTest : public daxtest::StockWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it fills the credential list with the goods application,
        // and the sign-in dialog made below works on that list.
        StockWindowTest::SetUp();
        // Whoever signs in with code-1 gets this nick, user id and token back from the platform.
        m_platform.AddCode("code-1", {"小店", "4242", "tok-1"});
        LoginPageSettings pages;
        pages.oauthHost = "https://oauth.test";
        pages.webSite = "https://vendor.test";
        MakeWorkspace(ProgramStockSignInDialog(
            m_frame, L"goods-key", pages,
            [this](const std::string& address) {
                // Notes the address and reports success, so no browser is started.
                m_opened.push_back(address);
                return true;
            },
            m_client, m_credentials));
        // Messages are collected in place of a message box, which would hold up the test.
        m_workspace->SetMessageFunction(
            [this](const wxString& text) { m_shown.push_back(text.ToStdWstring()); });
        // Runs on each download dialog before its work starts, and points its requests at the
        // loopback relay with no starting delay.
        m_workspace->SetDownloadPreparation([this](CDownloadTBStockShortItemDlg& dialog) {
            PlatformCallContext context;
            context.top = &m_client;
            context.credentials = &m_credentials;
            dialog.SetStartDelay(0);
            // The context is captured by value, because the factory is used after this lambda has
            // returned. The client and credentials it points to are members of the fixture and
            // live longer.
            dialog.SetRequestFactory([context](const std::wstring& nick, ManualResetEvent* cancel) {
                return PlatformGoodsPageRequest(nick, cancel, context);
            });
        });
    }

    /// Command 32775 through the code dialog with the code.
    void SignIn(const wxString& code)
    {
        using Dialog = CORVStockAuthCodeLoginDlg;
        // The steps are queued first because RunCommand returns only after the dialog has closed.
        // Each step waits for the effect of the one before: the dialog is shown, the code button
        // is pressed, pasting becomes possible, the pasted code appears, and then the sign-in
        // starts.
        CStepDriver driver({[] { return ShownWindow<Dialog>() != nullptr; },
                            [] {
                                PostClick(ShownWindow<Dialog>()->GetCodeButton());
                                return true;
                            },
                            [this, code] {
                                // PostClick only queues the click, so the paste button may still
                                // be disabled; returning false has the step tried again.
                                if (!ShownWindow<Dialog>()->PasteButton()->IsEnabled())
                                    return false;
                                m_clipboardText = code;
                                ShownWindow<Dialog>()->SetClipboard(Clipboard());
                                PostClick(ShownWindow<Dialog>()->PasteButton());
                                return true;
                            },
                            [code] {
                                // Starting before the pasted code has reached the edit field would
                                // send an empty or old code.
                                if (ShownWindow<Dialog>()->CodeEdit()->GetValue() != code)
                                    return false;
                                PostClick(ShownWindow<Dialog>()->StartButton());
                                return true;
                            }});
        m_workspace->RunCommand(StockCommand::SignIn);
        // Fails when the dialog closed before all the steps were done.
        EXPECT_TRUE(driver.Finished());
    }
    // Keeps the box's own order, so comparing the result checks the order of the accounts too.
    std::vector<std::wstring> BoxEntries() const
    {
        std::vector<std::wstring> entries;
        wxChoice* box = m_workspace->ShortcutBar()->AccountBox();
        for (unsigned i = 0; i < box->GetCount(); ++i)
            entries.push_back(box->GetString(i).ToStdWstring());
        return entries;
    }
    /// The top-level item of the pane's tree with that text.
    static wxTreeItemId TopItem(CStockShortcutPane& pane, const wxString& text)
    {
        wxTreeCtrl* tree = pane.Tree();
        // The cookie holds the place of the walk between GetFirstChild and GetNextChild, so one
        // variable has to serve the whole loop.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(item) == text)
                return item;
        // An invalid id tells that no top-level item has the text.
        return {};
    }
    // Lists direct children only, in tree order; an item without children gives an empty list.
    static std::vector<std::wstring> ChildTexts(wxTreeCtrl* tree, const wxTreeItemId& parent)
    {
        std::vector<std::wstring> texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            texts.push_back(tree->GetItemText(item).ToStdWstring());
        return texts;
    }

    // Messages in the order they were shown. It is not cleared between steps, so later checks
    // count the earlier messages too.
    std::vector<std::wstring> m_shown;
};

TEST_F(StockWorkspaceTest, TheWorkspaceAsBuilt)
{
    EXPECT_EQ(m_workspace->Menu().resourceId, 131);
    // Fatal, because popups[0] is read next.
    ASSERT_EQ(m_workspace->Menu().popups.size(), 1u);
    EXPECT_EQ(m_workspace->Menu().popups[0].items.size(), 3u);
    EXPECT_EQ(m_workspace->ShortcutBar()->AccountBox()->GetId(), 13398);
    EXPECT_EQ(m_workspace->ShortcutBar()->Panes().size(), 3u);
    EXPECT_EQ(ChildTexts(m_workspace->OnSalePane()->Tree(),
                         m_workspace->OnSalePane()->Tree()->GetRootItem()),
              (std::vector<std::wstring>{L"线上出售中宝贝", L"按店内分类显示", L"刷新店内分类",
                                         L"按宝贝分类显示", L"刷新使用的宝贝分类"}));
    EXPECT_EQ(ChildTexts(m_workspace->OnSalePane()->Tree(),
                         m_workspace->OnSalePane()->ShopCategoryRoot()),
              (std::vector<std::wstring>{L"未分类宝贝"}));
    wxTreeCtrl* warehouse = m_workspace->WarehousePane()->Tree();
    EXPECT_EQ(
        ChildTexts(warehouse, TopItem(*m_workspace->WarehousePane(), L"等待上架的宝贝")),
        (std::vector<std::wstring>{L"所有等待上架的", L"我下架的", L"定时上架的", L"从未上架的"}));
    wxTreeCtrl* local = m_workspace->LocalPane()->Tree();
    EXPECT_EQ(ChildTexts(local, m_workspace->LocalPane()->AllItemsRoot()),
              (std::vector<std::wstring>{L"未分组的宝贝"}));
    // The id the first new group will get; the group test below sees 100 on its first group.
    EXPECT_EQ(m_workspace->LocalPane()->NextGroupId(), 100);

    CStockReportFrame* list = m_workspace->ReportFrame();
    ASSERT_NE(list, nullptr);
    wxToolBar* tools = list->GetListToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetId(), 4112);
    for (int id : {32804, 32805, 32800, 32801, 32803, 32807, 32799, 32798, 32797, 32809})
        EXPECT_NE(tools->FindById(id), nullptr) << id;
    // The enabled state of a tool is set by update events, which normally come in idle time. They
    // are sent here by hand so the check below sees the present state.
    list->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(tools->GetToolEnabled(32809));
    EXPECT_EQ(list->GetReportCtrl()->GetLayoutId(), 1);

    EXPECT_EQ(m_workspace->Splitter()->GetSashPosition(), 250);
    // Notification 4 folds the shortcut bar: the sash goes from 250 to 32, and the same
    // notification brings it back. Notification 3 is not handled and gives 0.
    EXPECT_EQ(m_workspace->OnShortcutBarNotify(4), 1);
    EXPECT_EQ(m_workspace->Splitter()->GetSashPosition(), 32);
    m_workspace->OnShortcutBarNotify(4);
    EXPECT_EQ(m_workspace->Splitter()->GetSashPosition(), 250);
    EXPECT_EQ(m_workspace->OnShortcutBarNotify(3), 0);
}

TEST_F(StockWorkspaceTest, WithoutAnAccountEveryCommandAsksForOne)
{
    m_workspace->RunCommand(StockCommand::DownloadGoods);
    m_workspace->RunCommand(StockCommand::ImportGoodsFiles);
    m_workspace->OnSalePane()->ChooseItem(TopItem(*m_workspace->OnSalePane(), L"线上出售中宝贝"));
    // Two commands and one tree choice, so the same text is expected three times.
    EXPECT_EQ(m_shown, (std::vector<std::wstring>(3, kChooseAccountText)));
    // The result tells whether the command is known, not whether it did anything: an inert command
    // gives true, the unknown number 32834 false.
    EXPECT_TRUE(m_workspace->RunCommand(StockCommand::Inert1));
    EXPECT_FALSE(m_workspace->RunCommand(32834));
}

TEST_F(StockWorkspaceTest, CodeSignInDownloadAndList)
{
    SignIn("code-1");
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_NE(m_opened.front().find("client_id=goods-key"), std::string::npos);
    // Each store is checked by itself, since the box alone would not show a sign-in that is lost
    // at the next start.
    const auto stored = LoadStoredAppUsers(m_db, kAppTypeGoodsAccount);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].session.nick, kShop);
    EXPECT_EQ(stored[0].session.session, L"tok-1");
    CredentialEntry entry;
    ASSERT_TRUE(m_credentials.CopyCredentialEntry(kShop, kCredentialGoodsAccount, entry));
    EXPECT_EQ(entry.appKey, L"goods-key");
    EXPECT_EQ(entry.session, L"tok-1");
    EXPECT_NE(g_AppUserList.FindAppUser(kShop, kAppTypeGoodsAccount), nullptr);
    EXPECT_EQ(BoxEntries(), (std::vector<std::wstring>{kShop}));
    EXPECT_EQ(m_workspace->ShortcutBar()->GetCurrentAccount(), kShop)
        << "the sign-in's selection serves while no account was picked";

    // Signing the same shop in again renews it and lists it once.
    m_platform.AddCode("code-2", {"小店", "4242", "tok-2"});
    // The same shop with a new token: the entry is renewed in place, so the box still has one line
    // while the session changes to tok-2.
    SignIn("code-2");
    EXPECT_EQ(BoxEntries(), (std::vector<std::wstring>{kShop}));
    ASSERT_TRUE(m_credentials.CopyCredentialEntry(kShop, kCredentialGoodsAccount, entry));
    EXPECT_EQ(entry.session, L"tok-2");

    // Builds the items 700, 701 and 702; the comma goes in front of every item but the first,
    // which keeps the JSON valid.
    std::string onSale;
    for (int i = 0; i < 3; ++i)
        onSale += std::string(i ? "," : "") + "{\"num_iid\":" + std::to_string(700 + i) +
                  ",\"title\":\"宝贝" + std::to_string(i) +
                  "\",\"modified\":\"2026-12-01 10:00:00\",\"price\":\"1.50\"}";
    m_relay.Script("taobao.items.onsale.get",
                   {{"{\"items_onsale_get_response\":{\"total_results\":3,\"items\":{\"item\":[" +
                     onSale + "]}}}"}});
    // This method is called several times, five in this run, so a function answers each call with
    // an empty result instead of a list of prepared answers.
    m_relay.Respond("taobao.items.inventory.get", [](const daxfake::RelayCall&) {
        return daxfake::RelayAnswer{"{\"items_inventory_get_response\":{\"total_results\":0}}"};
    });
    CStepDriver close({[] {
        auto* dialog = ShownWindow<CDownloadTBStockShortItemDlg>();
        // Waits for both the finished state and the label 关闭, so that the click closes the dialog
        // instead of stopping a running download.
        if (!dialog || dialog->State() != OutputJobState::Finished ||
            dialog->StopButton()->GetLabel() != wxString(L"关闭"))
            return false;
        PostClick(dialog->StopButton());
        return true;
    }});
    m_workspace->RunCommand(StockCommand::DownloadGoods);
    EXPECT_TRUE(close.Finished());
    EXPECT_EQ(m_relay.CallCount("taobao.items.onsale.get"), 1);
    EXPECT_EQ(m_relay.CallCount("taobao.items.inventory.get"), 5);

    m_workspace->OnSalePane()->ChooseItem(TopItem(*m_workspace->OnSalePane(), L"线上出售中宝贝"));
    EXPECT_TRUE(PumpUntil([this] { return ListRows() == 3; }, 5s));
    m_workspace->WarehousePane()->ChooseItem(
        TopItem(*m_workspace->WarehousePane(), L"全部卖完的宝贝"));
    // The earlier list had 3 rows, so reaching 0 shows that the second choice really replaced it.
    EXPECT_TRUE(PumpUntil([this] { return ListRows() == 0; }, 5s));
    EXPECT_TRUE(m_shown.empty());
}

// A sign-in the system database refuses would be gone at the next start: the
// seller is told, and the box and signing entry stay as they were.
TEST_F(StockWorkspaceTest, ASignInTheDatabaseRefusesIsToldAndChangesNothing)
{
    // raise(abort) makes SQLite reject every insert into appuser, so the sign-in itself succeeds
    // and only the storing fails.
    m_db.ExecDML("create trigger refuse before insert on appuser begin select "
                 "raise(abort,'refused'); end;");
    SignIn("code-1");
    EXPECT_EQ(m_shown, std::vector<std::wstring>{kStockLoginNotStoredText});
    EXPECT_TRUE(BoxEntries().empty());
    CredentialEntry entry;
    EXPECT_FALSE(m_credentials.CopyCredentialEntry(kShop, kCredentialGoodsAccount, entry));
    EXPECT_EQ(g_AppUserList.FindAppUser(kShop, kAppTypeGoodsAccount), nullptr);

    // The shop is now stored once without hindrance, because the second half needs an existing row
    // to renew.
    m_db.ExecDML("drop trigger refuse;");
    SignIn("code-1");
    // Renewing a stored account updates its row, so this trigger guards updates where the first
    // one guarded inserts.
    m_db.ExecDML("create trigger refuse before update on appuser begin select "
                 "raise(abort,'refused'); end;");
    m_platform.AddCode("code-2", {"小店", "4242", "tok-2"});
    SignIn("code-2");
    // Two messages, one from the refused insert and one from the refused update; the successful
    // sign-in between them added none.
    EXPECT_EQ(m_shown, std::vector<std::wstring>(2, kStockLoginNotStoredText));
    EXPECT_EQ(BoxEntries(), (std::vector<std::wstring>{kShop}));
    ASSERT_TRUE(m_credentials.CopyCredentialEntry(kShop, kCredentialGoodsAccount, entry));
    // The signing entry keeps the old token, in step with the row that could not be changed.
    EXPECT_EQ(entry.session, L"tok-1");
}

TEST_F(StockWorkspaceTest, LocalGroupsAreAddedRenamedListedAndDeleted)
{
    SignIn("code-1");
    m_workspace->ShortcutBar()->AccountBox()->SetSelection(0);
    // wxChoice sends no event when SetSelection is called from code, so the handler is called by
    // hand.
    m_workspace->ShortcutBar()->OnAccountSelected();
    CUserStockDB* db = FindUserStockDB(kShop);
    ASSERT_NE(db, nullptr);

    CShortcutPaneLocalGoods& pane = *m_workspace->LocalPane();
    wxTreeCtrl* tree = pane.Tree();
    tree->SelectItem(pane.AllItemsRoot());
    // The right click works on the selected item and returns the state of the menu. The root can
    // take new groups but cannot be deleted.
    const LocalGroupMenu rootMenu = pane.OnTreeRightClick(false);
    EXPECT_TRUE(rootMenu.addEnabled);
    EXPECT_FALSE(rootMenu.deleteEnabled);
    int asked = 0;
    // Counts how often the question comes up and always agrees to move the goods.
    pane.SetMoveGoodsQuestion([&] {
        ++asked;
        return true;
    });
    pane.OnAddGroup();
    EXPECT_EQ(asked, 0) << "the root always has children";
    EXPECT_EQ(ChildTexts(tree, pane.AllItemsRoot()),
              (std::vector<std::wstring>{L"未分组的宝贝", L"新建分组"}));
    // The new group is selected after it is added, which is how the test gets hold of it.
    const wxTreeItemId group = tree->GetSelection();
    EXPECT_EQ(pane.ItemData(group), 100);
    // An empty name is refused; a real one is accepted.
    EXPECT_FALSE(pane.OnEndLabelEdit(group, "", false));
    EXPECT_TRUE(pane.OnEndLabelEdit(group, L"春款", false));
    // After an accepted edit the tree control sets the text itself. The handler was called
    // directly here, so the test does that part.
    tree->SetItemText(group, L"春款");

    // Puts one item into group 100, the id the new group was given above.
    ASSERT_EQ(
        db->ExecDML("insert into localshortitem(num_iid,title,banner,local_groupid,dbmodified) "
                    "values('l1','本地',0,100,'2026-01-01 00:00:00')"),
        1);
    // A sub-group of a group with goods asks whether they move along.
    tree->SelectItem(group);
    pane.OnTreeRightClick(false);
    pane.OnAddGroup();
    EXPECT_EQ(asked, 1);

    // Reloading the account's groups shows what was stored.
    m_workspace->OnAccountChanged();
    // The reload builds the items anew, so the ids held in group must not be used again. The group
    // is found as the last child, after the fixed entry for ungrouped goods.
    const wxTreeItemId reloaded = tree->GetLastChild(pane.AllItemsRoot());
    EXPECT_EQ(tree->GetItemText(reloaded), wxString(L"春款"));
    EXPECT_EQ(ChildTexts(tree, reloaded), (std::vector<std::wstring>{L"新建分组"}));
    // 100 went to 春款 and 101 to its sub-group, so the next id is 102.
    EXPECT_EQ(pane.NextGroupId(), 102);

    const wxTreeItemId sub = tree->GetLastChild(reloaded);
    pane.ChooseItem(sub);
    EXPECT_TRUE(PumpUntil([this] { return ListRows() == 1; }, 5s)) << "the goods moved along";

    tree->SelectItem(reloaded);
    // A group that still has a sub-group cannot be deleted; the sub-group, which has none, can.
    EXPECT_FALSE(pane.OnTreeRightClick(false).deleteEnabled);
    tree->SelectItem(sub);
    EXPECT_TRUE(pane.OnTreeRightClick(false).deleteEnabled);
    pane.OnDeleteGroup();
    EXPECT_TRUE(ChildTexts(tree, reloaded).empty());
    CppSQLite3Table rows = db->GetTable("select local_groupid from localshortitem");
    rows.setRow(0);
    // Deleting a group keeps its goods: their group id goes back to 0.
    EXPECT_EQ(rows.getIntField(0), 0);
}

TEST_F(StockWorkspaceTest, AnAttachedGallerySignsAccountsOut)
{
    // The main window is the gallery's parent and deletes it, so the test has no delete of its
    // own.
    auto* gallery = new CAppUserLogoutGaller;
    ASSERT_TRUE(gallery->Create(m_frame, wxID_ANY));
    m_workspace->SetAccountGallery(gallery);
    m_platform.AddCode("code-3", {"二店", "4343", "tok-3"});
    SignIn("code-1");
    SignIn("code-3");
    ASSERT_EQ(gallery->GetItemCount(), 2u);
    // The later sign-in stands first in the box, so a position in the box is not a position in the
    // gallery.
    EXPECT_EQ(BoxEntries(), (std::vector<std::wstring>{L"二店", kShop}));

    // Gallery item 0 is 小店, the first to sign in, while the box shows it second. Signing out has
    // to find the account by name in each store.
    gallery->SelectItem(0);
    EXPECT_EQ(m_workspace->OnSignInNotify(gallery), 1);
    EXPECT_EQ(gallery->GetItemCount(), 1u);
    EXPECT_EQ(BoxEntries(), (std::vector<std::wstring>{L"二店"}));
    // One account is left in the database, and the signed-out shop must also be gone from the
    // credentials and from g_AppUserList.
    EXPECT_EQ(LoadStoredAppUsers(m_db, kAppTypeGoodsAccount).size(), 1u);
    CredentialEntry entry;
    EXPECT_FALSE(m_credentials.CopyCredentialEntry(kShop, kCredentialGoodsAccount, entry));
    EXPECT_EQ(g_AppUserList.FindAppUser(kShop, kAppTypeGoodsAccount), nullptr);

    // Signing out the first entry leaves the box without a selection.
    gallery->SelectItem(0);
    m_workspace->OnSignInNotify(gallery);
    EXPECT_TRUE(BoxEntries().empty());
    EXPECT_EQ(m_workspace->ShortcutBar()->AccountBox()->GetSelection(), wxNOT_FOUND);
    // A notification from a window other than the attached gallery is not handled and gives 0.
    EXPECT_EQ(m_workspace->OnSignInNotify(m_frame), 0);
}

} // namespace
