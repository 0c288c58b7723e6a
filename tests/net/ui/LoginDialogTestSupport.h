#pragma once

// The world of the account dialogs' window tests: the loopback relay with the
// platform's authorisation answers, a platform client and credential list of
// the test's own, a fresh system database, the process's account list and
// slots, a main window with a navigation pane that lists the active shops,
// and a step driver that works the modal dialogs the way a user would.

#include "common/AccountSlots.h"
#include "common/AppUserList.h"
#include "common/ShortcutLinkSource.h"
#include "db/AppUserStore.h"
#include "net/SyncRetry.h"
#include "net/ui/ShopAccountDialogs.h"
#include "tests/fakes/FakeShopAuthorization.h"
#include "tests/net/ApiTestSupport.h"
#include "tests/support/TestData.h"
#include "tests/ui/UiTestPump.h"
#include "ui/AccountSlotDelivery.h"
#include "ui/DShortcutBar.h"
#include "ui/NavigateShortcutBarPane.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/weakref.h>

namespace daxtest {

using namespace std::chrono_literals;

/// Runs steps in order on a timer while modal dialogs run: a step is asked
/// again until it answers true. Steps never block (they post clicks), so the
/// driver keeps going inside nested dialogs. After the time-out every modal
/// dialog is cancelled and the test fails.
class CStepDriver {
public:
    explicit CStepDriver(std::vector<std::function<bool()>> steps,
                         std::chrono::seconds timeout = 60s)
        : m_steps(std::move(steps)), m_deadline(std::chrono::steady_clock::now() + timeout)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(5);
    }
    ~CStepDriver() { m_timer.Stop(); }
    bool Finished() const { return m_index == m_steps.size(); }
    size_t StepIndex() const { return m_index; }

private:
    void Tick()
    {
        if (m_running)
            return;
        if (std::chrono::steady_clock::now() > m_deadline) {
            if (!m_timedOut)
                ADD_FAILURE() << "step " << m_index << " never finished";
            m_timedOut = true;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            return;
        }
        if (Finished())
            return;
        m_running = true;
        const bool done = m_steps[m_index]();
        m_running = false;
        if (done)
            ++m_index;
    }

    std::vector<std::function<bool()>> m_steps;
    std::chrono::steady_clock::time_point m_deadline;
    wxTimer m_timer;
    size_t m_index = 0;
    bool m_running = false;
    bool m_timedOut = false;
};

/// The shown top-level window of that class, or null.
template <class T> T* ShownWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(window); found && found->IsShown())
            return found;
    return nullptr;
}

/// Queues a click on the button, as the user's click arrives.
inline void PostClick(wxWindow* button)
{
    auto* click = new wxCommandEvent(wxEVT_BUTTON, button->GetId());
    click->SetEventObject(button);
    button->GetEventHandler()->QueueEvent(click);
}

/// Waits out retries until the cancel event is set (at most ten seconds),
/// as the real wait does; says when a wait began.
class CancelWaiter : public ISyncRetryWaiter {
public:
    bool Wait(std::chrono::milliseconds, ManualResetEvent* cancel) override
    {
        m_waiting.Set();
        return cancel != nullptr && cancel->Wait(10s);
    }
    bool Waiting() const { return m_waiting.IsSet(); }

private:
    ManualResetEvent m_waiting;
};

/// The program's account services as far as the dialogs reach them: the
/// signing entries go to the test's credential list; the rest does nothing.
class TestShopAccountServices : public IShopAccountServices {
public:
    explicit TestShopAccountServices(CCredentialList& list) : m_list(list) {}
    std::optional<ShopAppEntry> FindAppEntry() override
    {
        return ShopAppEntry{L"main-key", L"main-secret", L"main-random"};
    }
    void AddCredentialEntry(const ShopAppEntry& app, const AppUserSession& login) override
    {
        m_list.AddCredentialEntry(login.nick.c_str(), app.appKey.c_str(), app.appSecret.c_str(),
                                  app.randomNumber.c_str(), login.session.c_str(),
                                  login.userId.c_str(), login.refreshToken.c_str(), login.appType);
    }
    void UpdateCredentialSession(const AppUserSession& login) override
    {
        m_list.UpdateCredentialSession(login.nick, login.session.c_str(),
                                       login.refreshToken.c_str(), login.appType);
    }
    uint32_t TopTimeGet(int32_t&) override { return 0; }
    void SyncAreas() override {}
    void SyncCloudPrintStdTemplates(int) override {}
    void SyncLogisticsCompanies(int) override {}
    bool BindAuditLog() override { return false; }
    void ClearAuditLog() override {}
    void ReportAuditAction(const char*) override {}
    void KeepClientIdentity() override {}
    void QueryTopApiUse(const std::wstring&, int) override {}
    void SyncWaybillSubscriptions(const std::wstring&) override {}
    void ReportLoginEvent(const std::wstring&) override {}
    void RefreshSecToken(const std::wstring&, const std::wstring&) override {}
    void AddQimenTradeUser(const std::wstring&) override {}

private:
    CCredentialList& m_list;
};

/// The trade workspace's navigation pane: lists the active trade shops.
class ShopsPane : public CNavigateShortcutBarPane {
public:
    ShopsPane() : CNavigateShortcutBarPane(300) {}

protected:
    void RunShortcut(unsigned) override {}
};

inline std::vector<ShortcutLinkRow> NoLinks(int)
{
    return {};
}

struct ShownMessage {
    std::wstring text;
    std::wstring caption;
    long style;
};

class LoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallAccountSlotDelivery();
        SetShortcutLinkSource(&NoLinks);
        g_AppUserList.Clear();
        m_relay.AddApp("main-key", "main-secret");
        AppCredentialSettings settings;
        settings.main = {L"main-key", L"main-secret", L"main-random"};
        m_credentials.BuildAppCredentialList(settings);
        m_client.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
        m_slowClient.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
        m_folder = MakeTempDir("logins");
        ASSERT_EQ(OpenSystemDatabase(m_db, (m_folder / "daxsystem.db").wstring()), 1);

        m_frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(800, 600));
        wxTheApp->SetTopWindow(m_frame);
        auto* bar = new CDShortcutBar(m_frame);
        bar->SetSize(0, 0, 260, 600);
        m_pane = new ShopsPane;
        ASSERT_TRUE(m_pane->Create(L"导航", bar));
        bar->AddPane(m_pane);
        bar->SelectPane(m_pane);
        m_frame->Show();
    }
    void TearDown() override
    {
        wxTheApp->SetTopWindow(nullptr);
        if (m_frame)
            m_frame->Destroy();
        PumpUntil([] { return false; }, 1ms);
        g_AppUserList.Clear();
        SetShortcutLinkSource(nullptr);
        m_db.close();
        std::filesystem::remove_all(m_folder);
    }

    ShopAccountContext Accounts()
    {
        return {m_db, g_AppUserList, g_AccountSlots, m_services, m_offset};
    }
    ShopAccountDialogContext Dialogs() { return Dialogs(m_client); }
    /// Dialogs whose platform client keeps answering the method with "call
    /// limit" and really waits between tries, until the call is cancelled.
    ShopAccountDialogContext SlowDialogs(const std::string& method)
    {
        for (int i = 0; i < 11; ++i)
            m_relay.Script(method,
                           {{daxfake::FakePlatformRelay::ErrorAnswer(7, "App Call Limited")}});
        return Dialogs(m_slowClient);
    }
    ShopAccountDialogContext Dialogs(CTaobaoClient& client)
    {
        LoginPageSettings pages;
        pages.oauthHost = "https://oauth.test";
        pages.webSite = "https://vendor.test";
        return {Accounts(),
                m_credentials,
                client,
                pages,
                [this](const std::string& address) {
                    m_opened.push_back(address);
                    return true;
                },
                [this](wxWindow*, const wxString& text, const wxString& caption, long style) {
                    m_messages.push_back({text.ToStdWstring(), caption.ToStdWstring(), style});
                    return wxOK;
                },
                Clipboard(),
                {}};
    }
    /// The test's own clipboard: parallel window tests share the X server's.
    TextClipboard Clipboard()
    {
        return {[this] { return m_clipboardText; },
                [this](const wxString& text) {
                    m_clipboardText = text;
                    return true;
                }};
    }
    /// "nick:status:session" per stored trade shop.
    std::vector<std::wstring> StoredShops()
    {
        std::vector<std::wstring> shops;
        for (const StoredAppUser& user : LoadStoredAppUsers(m_db, kAppTypeTradeShop))
            shops.push_back(user.session.nick + L":" + std::to_wstring(user.status) + L":" +
                            user.session.session);
        return shops;
    }
    /// The shops the navigation pane lists.
    std::vector<std::wstring> PaneShops()
    {
        std::vector<std::wstring> shops;
        wxCheckListBox* list = m_pane->GetAccountList();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            shops.push_back(list->GetString(i).ToStdWstring());
        return shops;
    }
    /// The texts of the messages shown so far.
    std::vector<std::wstring> MessageTexts() const
    {
        std::vector<std::wstring> texts;
        for (const ShownMessage& message : m_messages)
            texts.push_back(message.text);
        return texts;
    }

    daxfake::FakePlatformRelay m_relay;
    daxfake::FakeShopAuthorization m_platform{m_relay};
    CCredentialList m_credentials;
    RecordingWaiter m_waiter;
    RecordingScheduler m_scheduler;
    CTaobaoClient m_client{nullptr, &m_scheduler, &m_waiter};
    CancelWaiter m_slowWaiter;
    CTaobaoClient m_slowClient{nullptr, &m_scheduler, &m_slowWaiter};
    TestShopAccountServices m_services{m_credentials};
    std::atomic<int32_t> m_offset{0};
    std::filesystem::path m_folder;
    CSystemDB m_db;
    /// Weak: a main frame's exit also ends this parentless window.
    wxWeakRef<wxFrame> m_frame;
    ShopsPane* m_pane = nullptr;
    std::vector<std::string> m_opened;
    std::vector<ShownMessage> m_messages;
    std::optional<wxString> m_clipboardText;
};

} // namespace daxtest
