#include "net/ui/ShopAccountDialogs.h"
#include "net/ui/WkeAppLoginDlg.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "ui/DStatusBar.h"

#include <wx/checkbox.h>

namespace {

using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::ShownWindow;

class WebLoginDialogTest : public daxtest::LoginDialogTest {};

} // namespace

TEST_F(WebLoginDialogTest, WithoutAWebEngineThePageFailsAndTheCodeLoginIsOffered)
{
    CWkeAppLoginDlg dialog(
        m_frame, 2,
        {"https://oauth.test/authorize", "https://vendor.test/help", "https://vendor.test/"});
    CStepDriver driver({
        [&] {
            if (!dialog.IsShown())
                return false;
            PostClick(dialog.SwitchButton());
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), CWkeAppLoginDlg::kSwitchLoginMode);
    EXPECT_EQ(dialog.GetId(), 313);
    EXPECT_EQ(dialog.GetTitle(), wxString(L"登录"));
    EXPECT_EQ(dialog.View(), nullptr);
    EXPECT_EQ(dialog.FindWindow(CWkeAppLoginDlg::kViewId), nullptr);
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString(kWebLoginUnavailableText));
    EXPECT_TRUE(dialog.SaveLoginCheck()->GetValue());
    EXPECT_EQ(dialog.Record().appType, 2);
    // "重新登录" has no page to load.
    dialog.OnReload();
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString(kWebLoginUnavailableText));
}

TEST_F(WebLoginDialogTest, NavigationNoticesReachTheStatusBarThroughTheView)
{
    CWkeAppLoginDlg dialog(m_frame, 2, {});
    dialog.Show();
    CWkeHookHtmlView view;
    EXPECT_EQ(view.OnNavigate(nullptr, "https://x.test/"), 1) << "no owner";
    view.SetOwner(&dialog);
    EXPECT_FALSE(view.HasPage());
    EXPECT_FALSE(view.Reload());
    EXPECT_EQ(view.OnNavigate(nullptr, "https://oauth.test/oauth2?view=web#access_token=t"), 1);
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0),
              wxString("https://oauth.test/oauth2?view=web#access_token=t"));
    EXPECT_EQ(view.OnNavigate(nullptr, ""), 1);
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString(L"url内容为空"));
    dialog.Hide();
}

TEST_F(WebLoginDialogTest, AccountInformationNeedsATradeShop)
{
    ShowAccountInformation(m_frame, Dialogs());
    AppUserSession login{kAppTypeTradeShop, L"s", L"甲店", L"1", L"r", L""};
    AddOrUpdateShopAccount(Accounts(), login);
    ShowAccountInformation(m_frame, Dialogs());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].text, L"请登录账号");
    EXPECT_EQ(m_messages[1].caption, L"账号信息");
    EXPECT_EQ(m_messages[1].text.rfind(L"当前服务期API使用统计(按月清零)\r\n账号：甲店\r\n", 0), 0u)
        << m_messages[1].text;
    EXPECT_TRUE(m_messages[1].style & wxICON_INFORMATION);
}
