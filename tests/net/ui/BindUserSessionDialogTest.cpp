/*
 * Checks the window in which a seller types a session to bind a shop directly, without a code
 * exchange. The first test inspects the dialog's layout and its link; the others run the bind
 * command, which blocks in the modal dialog while a CStepDriver enters sessions and waits for
 * messages or the progress window. Results are read from the recorded messages, the relay's call
 * counts and the stored shops.
 */
#include "net/SessionBinding.h"
#include "net/ui/BindUserSessionDlg.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

namespace {

using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::ShownWindow;

// Supplies the bind command and the step makers; relay, database and message recording come from
// the shared fixture.
class BindUserSessionDialogTest : public daxtest::LoginDialogTest {
protected:
    // The context is a parameter so that the cancel test can pass one whose client keeps waiting
    // for retries.
    void RunBindCommand(const ShopAccountDialogContext& context)
    {
        AddShopAccountBySession(Accounts(), MakeBindSessionDialog(m_frame, context),
                                MakeLoginNotStoredNotice(m_frame, context));
    }
    /// A click on the bind button, as the panel reports it.
    static std::function<bool()> Bind(const wxString& session)
    {
        // The bind button sits in the task panel, so the click is reported through its panel item
        // instead of a button event.
        return [session] {
            auto* dialog = ShownWindow<CBindUserSessionDlg>();
            dialog->SessionEdit()->SetValue(session);
            dialog->TaskPanel()->NotifyItemClicked(dialog->BindButton()->ControlItem());
            return true;
        };
    }
    // Also waits for the progress window to go, so that the next session is not entered while the
    // last call is still closing.
    std::function<bool()> MessagesReach(size_t count)
    {
        return [this, count] {
            return m_messages.size() >= count && ShownWindow<CPlatformCallProgressDlg>() == nullptr;
        };
    }
};

} // namespace

TEST_F(BindUserSessionDialogTest, TheDialogAsItOpens)
{
    CBindUserSessionDlg dialog(m_frame, "https://oauth.test/authorize?response_type=token",
                               m_client, m_credentials);
    std::vector<std::string> opened;
    dialog.SetUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle(), wxString(L"输入session绑定账号"));
    // Minimum and maximum height are both 220, so the window cannot change its height.
    EXPECT_EQ(dialog.GetSize(), wxSize(600, 220));
    EXPECT_EQ(dialog.GetMinSize(), wxSize(600, 220));
    EXPECT_EQ(dialog.GetMaxSize().y, 220);
    const auto& groups = dialog.TaskPanel()->Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->Caption(), wxString(L"输入session绑定账号"));
    std::vector<int> ids;
    for (const auto& item : groups[0]->Items())
        ids.push_back(item->GetID());
    // The ids are compared in panel order, so moving an item fails here as well as renumbering it.
    EXPECT_EQ(ids, (std::vector<int>{4660, 0, 1300, 0, 0, 1299}));
    EXPECT_EQ(dialog.GetSessionLink()->GetCaption(), wxString(L"获取session"));
    EXPECT_EQ(dialog.GetSessionLink()->Tooltip(), wxString(L"打开浏览器，获取session"));
    EXPECT_EQ(dialog.BindButton()->GetLabel(), wxString(L"绑定session"));

    // The link must open the address given to the constructor, unchanged.
    dialog.TaskPanel()->NotifyItemClicked(dialog.GetSessionLink());
    EXPECT_EQ(opened, std::vector<std::string>{"https://oauth.test/authorize?response_type=token"});
    dialog.Hide();
}

TEST_F(BindUserSessionDialogTest, FailuresAreWarnedAndABoundSessionIsStored)
{
    // Only this session is known to the platform; stale-session is not registered and must be
    // refused.
    m_platform.AddSession("good-session", {"丁店", "4004", ""});
    CStepDriver driver({
        [] { return ShownWindow<CBindUserSessionDlg>() != nullptr; },
        Bind(L""),
        MessagesReach(1),
        Bind(L"stale-session"),
        MessagesReach(2),
        Bind(L"good-session"),
    });
    RunBindCommand(Dialogs());
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].text, kEnterSessionText);
    EXPECT_NE(m_messages[1].text.find(L"Invalid session"), std::wstring::npos);
    EXPECT_TRUE(m_messages[1].style & wxICON_WARNING);
    // The empty edit is stopped before any call, so the two calls are those for stale-session and
    // good-session.
    EXPECT_EQ(m_relay.CallCount("taobao.user.seller.get"), 2);
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"丁店:1:good-session"});
    const auto stored = LoadStoredAppUsers(m_db, kAppTypeTradeShop);
    // A bound session comes without a refresh token of its own, and the session itself is stored
    // in that place.
    EXPECT_EQ(stored[0].session.refreshToken, L"good-session");
    EXPECT_EQ(stored[0].session.userId, L"4004");
    EXPECT_TRUE(
        daxtest::PumpUntil([&] { return PaneShops() == std::vector<std::wstring>{L"丁店"}; }));
}

TEST_F(BindUserSessionDialogTest, TheBindingRunsUnderAProgressWindowThatCancels)
{
    const ShopAccountDialogContext slow = SlowDialogs("taobao.user.seller.get");
    CStepDriver driver({
        [] { return ShownWindow<CBindUserSessionDlg>() != nullptr; },
        Bind(L"any-session"),
        [&] {
            auto* progress = ShownWindow<CPlatformCallProgressDlg>();
            // Cancelling waits until the client pauses between tries, so exactly one call has been
            // made by then.
            if (progress == nullptr || !m_slowWaiter.Waiting())
                return false;
            PostClick(progress->CancelButton());
            return true;
        },
        [] { return ShownWindow<CPlatformCallProgressDlg>() == nullptr; },
        [] {
            // A cancelled binding leaves the dialog open; closing it lets the command return.
            ShownWindow<CBindUserSessionDlg>()->Close();
            return true;
        },
    });
    RunBindCommand(slow);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_relay.CallCount("taobao.user.seller.get"), 1);
    EXPECT_TRUE(StoredShops().empty());
}
