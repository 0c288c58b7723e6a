/*
 * Checks the shop account manager against three seeded shops, one of them paused. One test shows
 * the dialog without a modal loop and reads its list and layout. The other runs it modally through
 * ManageShopAccounts, while a step driver ticks rows and presses buttons from inside that loop.
 * Results are compared in the list, the stored accounts, the pane, the global user list and the
 * credentials, all of which start from the state SetUp leaves.
 */
#include "net/ui/UserSessionManageDlg.h"
#include "tests/net/ui/LoginDialogTestSupport.h"

#include <wx/listctrl.h>

namespace {

using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::ShownWindow;

class UserSessionManageDialogTest : public daxtest::LoginDialogTest {
protected:
    void SetUp() override
    {
        daxtest::LoginDialogTest::SetUp();
        // The session is "s-" plus the shop name, so a stored row such as "甲店:1:s-甲店" shows that
        // the session stayed with its own shop.
        for (const wchar_t* nick : {L"甲店", L"乙店", L"丙店"}) {
            AppUserSession login{
                kAppTypeTradeShop,     std::wstring(L"s-") + nick, nick, L"9", L"r",
                L"2027-06-30 12:00:00"};
            AddOrUpdateShopAccount(Accounts(), login);
        }
        // One shop starts paused, which gives the pause and enable steps a row that is already in
        // the wanted state.
        SetAppUserStatus(m_db, g_AppUserList, L"乙店", kAppUserPaused);
        g_AccountSlots.CallAll(0);
    }
    // Joins each row as name, state, expiry and item data. An enabled shop ends in "|1" and a
    // paused one in "|0", so the hidden data is compared along with the visible text.
    static std::vector<std::wstring> Rows(wxListCtrl* list)
    {
        std::vector<std::wstring> rows;
        for (long row = 0; row < list->GetItemCount(); ++row)
            rows.push_back(list->GetItemText(row).ToStdWstring() + L"|" +
                           list->GetItemText(row, 1).ToStdWstring() + L"|" +
                           list->GetItemText(row, 2).ToStdWstring() + L"|" +
                           std::to_wstring(list->GetItemData(row)));
        return rows;
    }
    // Sets the check of every row, so ticks from an earlier step are cleared too. With three rows,
    // {1} gives off, on, off.
    static void Tick(wxListCtrl* list, std::initializer_list<long> rows)
    {
        for (long row = 0; row < list->GetItemCount(); ++row)
            list->CheckItem(row, std::find(rows.begin(), rows.end(), row) != rows.end());
    }
};

} // namespace

TEST_F(UserSessionManageDialogTest, TheManagerListsTheShops)
{
    CUserSessionManageDlg dialog(m_frame, {m_db, g_AppUserList, m_credentials, g_AccountSlots});
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle(), wxString(L"授权账号管理"));
    wxListCtrl* list = dialog.List();
    EXPECT_EQ(list->GetId(), 1338);
    ASSERT_EQ(list->GetColumnCount(), 3);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(2, column);
    EXPECT_EQ(column.GetText(), wxString(L"服务到期时间"));
    EXPECT_EQ(list->GetColumnWidth(0), 125);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"甲店|启用|2027-06-30 12:00:00|1",
                                                     L"乙店|停用|2027-06-30 12:00:00|0",
                                                     L"丙店|启用|2027-06-30 12:00:00|1"}));
    EXPECT_EQ(dialog.DeleteButton()->GetToolTipText(), wxString(L"删除店铺绑定的授权"));
    EXPECT_EQ(dialog.PauseButton()->GetLabel(), wxString(L"停用授权"));
    // The buttons keep to the right edge as the window grows.
    const int before = dialog.GetClientSize().x - dialog.DeleteButton()->GetPosition().x;
    // The width grows by 120, so the button's left edge has to move by the same 120 for its
    // distance from the right edge to stay equal.
    dialog.SetSize(dialog.GetSize() + wxSize(120, 40));
    dialog.Layout();
    EXPECT_EQ(dialog.GetClientSize().x - dialog.DeleteButton()->GetPosition().x, before);
    dialog.Hide();
}

TEST_F(UserSessionManageDialogTest, PauseEnableAndDeleteKeepDatabaseListAndPanesInStep)
{
    // The paused 乙店 is absent from the pane. Waiting for this start state keeps a late first fill
    // from being taken for the result of a later step.
    EXPECT_TRUE(daxtest::PumpUntil([&] {
        return PaneShops() == std::vector<std::wstring>{L"甲店", L"丙店"};
    }));
    std::vector<std::wstring> afterPause, paneAfterPause, afterEnable;
    const auto list = [] { return ShownWindow<CUserSessionManageDlg>()->List(); };
    // Takes the button as a member function pointer and looks the dialog up when the step runs,
    // because the dialog does not exist yet when the steps are built.
    const auto press = [](auto button) {
        return [button] {
            auto* dialog = ShownWindow<CUserSessionManageDlg>();
            PostClick((dialog->*button)());
            return true;
        };
    };
    const auto messagesReach = [this](size_t count) {
        return [this, count] { return m_messages.size() >= count; };
    };
    // A step that returns false is waiting for its condition and is tried again; true moves on.
    // The first three presses have nothing to act on, so each is followed by a wait for its
    // notice.
    CStepDriver driver({
        [] { return ShownWindow<CUserSessionManageDlg>() != nullptr; },
        press(&CUserSessionManageDlg::DeleteButton),
        messagesReach(1),
        [&] {
            Tick(list(), {0, 2}); // both already enabled
            return true;
        },
        press(&CUserSessionManageDlg::EnableButton),
        messagesReach(2),
        [&] {
            Tick(list(), {1}); // already paused
            return true;
        },
        press(&CUserSessionManageDlg::PauseButton),
        messagesReach(3),
        [&] {
            Tick(list(), {0, 1});
            return true;
        },
        press(&CUserSessionManageDlg::PauseButton),
        [&] {
            if (list()->GetItemText(0, 1) != wxString(L"停用"))
                return false;
            // Read before the pane is checked and read again on each retry, so the copy kept is
            // the one from the try in which the pane also matched.
            afterPause = Rows(list());
            if (PaneShops() != std::vector<std::wstring>{L"丙店"})
                return false;
            paneAfterPause = PaneShops();
            Tick(list(), {0, 1, 2});
            return true;
        },
        press(&CUserSessionManageDlg::EnableButton),
        [&] {
            // 乙店 has been paused since SetUp, so its 启用 can come from this press alone.
            if (list()->GetItemText(1, 1) != wxString(L"启用"))
                return false;
            afterEnable = StoredShops();
            Tick(list(), {1});
            return true;
        },
        press(&CUserSessionManageDlg::DeleteButton),
    });
    // Blocks while the steps run inside the dialog's loop. None of them closes the dialog, and the
    // call is expected to return wxID_OK after the delete press.
    EXPECT_EQ(ManageShopAccounts(m_frame, Dialogs()), wxID_OK);
    EXPECT_TRUE(driver.Finished());
    // Exactly three notices: the presses that had a row to change added none.
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{kNothingToDeleteText, kNothingToEnableText,
                                                         kNothingToPauseText}));
    EXPECT_EQ(m_messages[0].caption, kManageNoticeCaption);
    EXPECT_EQ(afterPause, (std::vector<std::wstring>{L"甲店|停用|2027-06-30 12:00:00|0",
                                                     L"乙店|停用|2027-06-30 12:00:00|0",
                                                     L"丙店|启用|2027-06-30 12:00:00|1"}));
    EXPECT_EQ(afterEnable,
              (std::vector<std::wstring>{L"甲店:1:s-甲店", L"乙店:1:s-乙店", L"丙店:1:s-丙店"}));
    EXPECT_EQ(StoredShops(), (std::vector<std::wstring>{L"甲店:1:s-甲店", L"丙店:1:s-丙店"}));
    EXPECT_EQ(g_AppUserList.FindAppUser(L"乙店", kAppTypeTradeShop), nullptr);
    EXPECT_EQ(m_credentials.FindCredentialEntry(L"乙店", kCredentialTradeShop), nullptr);
    EXPECT_NE(m_credentials.FindCredentialEntry(L"甲店", kCredentialTradeShop), nullptr);
    EXPECT_TRUE(daxtest::PumpUntil([&] {
        return PaneShops() == std::vector<std::wstring>{L"甲店", L"丙店"};
    }));
}
