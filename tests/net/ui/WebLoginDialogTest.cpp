/*
 * Covers the web login dialog without a web engine and with a fake one placed in the global entry
 * table. Without an engine the dialog has no view, shows the unavailable text and can still switch
 * to the other login mode. With the fake, the test plays the engine: it calls the navigation
 * callback the view registered and reads the result from the status bar. The table has to be
 * filled before the dialog is built.
 */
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

// A stand-in web engine in the program's entry table: one view whose
// navigation callback the test calls as the engine would.
struct FakeWebEngine {
    using Handle = WebEngineEntryPoints::ViewHandle;
    // Static because the entries below are lambdas without captures and cannot reach an object.
    // All instances share this state, so one engine at a time may be in use.
    static inline WebEngineEntryPoints::NavigationCallback navigate = nullptr;
    static inline void* user = nullptr;
    static inline std::vector<std::wstring> loaded;
    static inline int destroyed = 0;

    // Clears what an earlier test left in the statics, then fills the table from an empty one.
    FakeWebEngine()
    {
        navigate = nullptr;
        user = nullptr;
        loaded.clear();
        destroyed = 0;
        g_WebEngine = {};
        g_WebEngine.loaded = true;
        g_WebEngine.createView = [](int, void*, int, int, int, int) -> Handle { return 7; };
        g_WebEngine.onNavigation = [](Handle, WebEngineEntryPoints::NavigationCallback callback,
                                      void* owner) {
            navigate = callback;
            user = owner;
        };
        g_WebEngine.loadUrl = [](Handle, const wchar_t* url) { loaded.emplace_back(url); };
        g_WebEngine.destroyView = [](Handle) { ++destroyed; };
    }
    // Empties the table so that a following test starts without an engine.
    ~FakeWebEngine() { g_WebEngine = {}; }
};

} // namespace

TEST_F(WebLoginDialogTest, WithoutAWebEngineThePageFailsAndTheCodeLoginIsOffered)
{
    CWkeAppLoginDlg dialog(
        m_frame, 2,
        {"https://oauth.test/authorize", "https://vendor.test/help", "https://vendor.test/"});
    CStepDriver driver({
        [&] {
            // Returning false makes the driver try again until ShowModal has put the dialog on
            // screen.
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

TEST_F(WebLoginDialogTest, WithAnEngineThePageReportsItsNavigationToTheStatusBar)
{
    // Declared before the dialog and so destroyed after it: the table is still filled when the
    // dialog goes.
    FakeWebEngine engine;
    CWkeAppLoginDlg dialog(m_frame, 2, {"https://oauth.test/authorize?view=web", "", ""});
    dialog.Show();
    CWkeHookHtmlView* view = dialog.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetId(), CWkeAppLoginDlg::kViewId);
    EXPECT_EQ(view->GetPosition().y, CWkeAppLoginDlg::kViewTop);
    EXPECT_TRUE(view->HasPage());
    EXPECT_EQ(FakeWebEngine::loaded,
              std::vector<std::wstring>{L"https://oauth.test/authorize?view=web"});
    EXPECT_TRUE(dialog.StatusBar()->GetStatusText(0).empty());

    ASSERT_NE(FakeWebEngine::navigate, nullptr);
    EXPECT_EQ(FakeWebEngine::navigate(FakeWebEngine::user, 1,
                                      L"https://oauth.test/oauth2?view=web#access_token=t"),
              1);
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0),
              wxString("https://oauth.test/oauth2?view=web#access_token=t"));
    // An empty address is let through as well, with a return of 1, but the status bar shows a
    // fixed text in its place.
    EXPECT_EQ(FakeWebEngine::navigate(FakeWebEngine::user, 0, L""), 1);
    EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString(L"url内容为空"));

    dialog.OnReload(); // "重新登录"
    // One load from opening the dialog and one from the reload.
    EXPECT_EQ(FakeWebEngine::loaded.size(), 2u);
    dialog.Close();
    EXPECT_EQ(dialog.View(), nullptr);
    EXPECT_EQ(FakeWebEngine::destroyed, 1);

    CWkeHookHtmlView orphan;
    EXPECT_EQ(orphan.OnNavigate(0, L"https://x.test/"), 1) << "a view without owner allows all";
}
