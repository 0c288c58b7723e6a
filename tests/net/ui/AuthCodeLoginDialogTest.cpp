/*
 * Checks how a seller's authorisation code becomes a stored trade shop, and what the seller is
 * told when it does not. Some tests build the dialog themselves and call its handlers directly;
 * the others run the add command, which blocks in the modal dialog while a CStepDriver created
 * beforehand clicks from its timer. The fixture stands in for browser, clipboard, message box and
 * platform, so outcomes are read from m_opened, m_clipboardText, m_messages, the relay's calls,
 * the database and the credential list. Messages add up within a test, so a count covers the
 * logins made so far.
 */
#include "net/AccountCalls.h"
#include "net/AuthCodeLogin.h"
#include "net/PlainHttpWarning.h"
#include "net/ui/AddressNoticeDlg.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "net/ui/TaobaoTradeAuthCodeLoginDlg.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "ui/MarkupStatic.h"

#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/textctrl.h>

namespace {

using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::ShownWindow;
using Dialog = CTaobaoTradeAuthCodeLoginDlg;

// Adds the command and the usual user steps to the shared fixture. A test hands the steps to a
// driver first and runs the command second, because the command returns only once the dialog has
// ended.
class AuthCodeLoginDialogTest : public daxtest::LoginDialogTest {
protected:
    /// The command 32847 as the main frame runs it.
    void RunAddCommand()
    {
        // The dialog and the notice for a refused store both take their context from Dialogs(), so
        // what either of them tells the seller lands in m_messages.
        AddShopAccountByAuthCode(Accounts(), MakeTradeAuthCodeLoginDialog(m_frame, Dialogs()),
                                 MakeLoginNotStoredNotice(m_frame, Dialogs()));
    }
    /// The add command through a code login to its end.
    void LogInWith(const wxString& code)
    {
        // The driver's constructor starts the timer, so it has to exist before the command blocks
        // in the dialog.
        CStepDriver login(PasteAndStart(code));
        RunAddCommand();
        EXPECT_TRUE(login.Finished());
    }
    /// Steps: the dialog is up, the authorise page opened, the code pasted and started.
    std::vector<std::function<bool()>> PasteAndStart(const wxString& clipboard)
    {
        // A step answering false is asked again at a later tick, so each one first checks that the
        // click queued by the step before has taken effect.
        return {[] { return ShownWindow<Dialog>() != nullptr; },
                [] {
                    // The click is queued, not handled here: the driver runs no step inside
                    // another, so a handler that opened a modal dialog from within this step would
                    // stall it.
                    PostClick(ShownWindow<Dialog>()->GetCodeButton());
                    return true;
                },
                [this, clipboard] {
                    // The paste button is enabled by the get-code handler, so this waits until
                    // that queued click was handled. The handler also empties the edit, and a
                    // paste before it would be lost.
                    if (!ShownWindow<Dialog>()->PasteButton()->IsEnabled())
                        return false;
                    m_clipboardText = clipboard;
                    PostClick(ShownWindow<Dialog>()->PasteButton());
                    return true;
                },
                [clipboard] {
                    // The edit must hold the clipboard text unchanged, blanks and line ends
                    // included; trimming is expected later, when the code is sent.
                    if (ShownWindow<Dialog>()->CodeEdit()->GetValue() != clipboard)
                        return false;
                    // As the last step this makes Finished() true once the click is queued,
                    // whatever the login then does. If the dialog stays open, the driver still
                    // cancels it and fails the test at its time-out.
                    PostClick(ShownWindow<Dialog>()->StartButton());
                    return true;
                }};
    }
};

} // namespace

TEST_F(AuthCodeLoginDialogTest, TheDialogAsItOpens)
{
    // Shown without a modal loop, so the handlers below can be called directly and no driver is
    // needed.
    Dialog dialog(m_frame, Dialogs().pages, "main-key", m_client, m_credentials);
    dialog.Show();
    EXPECT_EQ(dialog.GetId(), 315);
    EXPECT_EQ(dialog.GetTitle(), wxString(L"授权码方式登录"));
    EXPECT_EQ(dialog.Record().appType, 1);
    EXPECT_EQ(dialog.Pages().authorizeUrl,
              "https://oauth.test/authorize?response_type=code&client_id=main-key"
              "&redirect_uri=https://vendor.test/trademanage/auth.htm&state=1&view=web");
    EXPECT_EQ(dialog.Pages().helpUrl, "https://vendor.test/help");
    EXPECT_EQ(dialog.Pages().homeUrl, "https://vendor.test/trademanage/index.html");
    EXPECT_TRUE(dialog.GetCodeButton()->IsEnabled());
    // Pasting and starting make sense after the authorise page was asked for; OnGetCode below
    // enables both.
    EXPECT_FALSE(dialog.PasteButton()->IsEnabled());
    EXPECT_FALSE(dialog.StartButton()->IsEnabled());
    EXPECT_FALSE(dialog.SwitchButton()->IsShown());
    EXPECT_TRUE(dialog.SaveLoginCheck()->GetValue());
    EXPECT_EQ(dialog.ManualCodeLink()->GetToolTipText(),
              wxString(L"点击【获取授权码】按钮没有弹出授权窗口怎么办"));
    ASSERT_NE(dialog.StepPanel()->GetElement(), nullptr);
    EXPECT_EQ(dialog.StartButton()->GetId(), 1);
    EXPECT_EQ(dialog.CodeEdit()->GetId(), 1017);

    std::vector<std::string> opened;
    // Answering true counts as a browser having started; the next test answers false to reach the
    // fallback.
    dialog.SetUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    // A code left from an earlier try must not be sent for the new authorisation, so OnGetCode has
    // to clear it.
    dialog.CodeEdit()->SetValue("left over");
    dialog.OnGetCode();
    EXPECT_EQ(opened, std::vector<std::string>{dialog.Pages().authorizeUrl});
    EXPECT_TRUE(dialog.CodeEdit()->IsEmpty());
    EXPECT_TRUE(dialog.PasteButton()->IsEnabled());
    EXPECT_TRUE(dialog.StartButton()->IsEnabled());

    // "授权不弹框？" copies the authorise address when asked to, and only then.
    dialog.SetClipboard(Clipboard());
    std::vector<wxString> asked;
    bool copy = false;
    // The answer is captured by reference: the same question says no at the first OnManualCode and
    // yes at the second, which gives two entries in asked but one copy.
    dialog.SetManualCodeQuestion([&](wxWindow*, const wxString& address) {
        asked.push_back(address);
        return copy;
    });
    dialog.OnManualCode();
    // The clipboard text is an optional, so no value means that nothing was ever written to it.
    EXPECT_FALSE(m_clipboardText.has_value());
    copy = true;
    dialog.OnManualCode();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(m_clipboardText, wxString::FromUTF8(dialog.Pages().authorizeUrl));

    // Pasting from an empty or unavailable clipboard leaves the code alone.
    dialog.CodeEdit()->SetValue("typed");
    // Without a value the reader reports that there is no text, and OnPaste must not turn that
    // into an empty code.
    m_clipboardText.reset();
    dialog.OnPaste();
    EXPECT_EQ(dialog.CodeEdit()->GetValue(), wxString("typed"));
    dialog.Hide();
}

// Where no browser can be started the seller learns it and gets the address.
TEST_F(AuthCodeLoginDialogTest, WithoutABrowserTheAddressIsShownToCopy)
{
    Dialog dialog(m_frame, Dialogs().pages, "main-key", m_client, m_credentials);
    dialog.Show();
    // The opener reports failure, which makes OnGetCode show the address notice.
    dialog.SetUrlOpener([](const std::string&) { return false; });
    dialog.SetClipboard(Clipboard());
    wxString shownAddress;
    bool selected = false;
    // OnGetCode blocks in the modal notice, so the driver has to be running before it is called,
    // and what the notice shows is copied out while it is still open.
    CStepDriver driver({[&] {
        auto* notice = ShownWindow<CAddressNoticeDlg>();
        if (!notice)
            return false;
        shownAddress = notice->AddressField()->GetValue();
        long from = 0, to = 0;
        notice->AddressField()->GetSelection(&from, &to);
        // The selection has to run from 0 to the last position, so that a plain copy key takes the
        // whole address.
        selected = from == 0 && to == notice->AddressField()->GetLastPosition();
        EXPECT_FALSE(notice->AddressField()->IsEditable());
        notice->OnCopy();
        notice->EndModal(wxID_OK);
        return true;
    }});
    dialog.OnGetCode();
    EXPECT_TRUE(driver.Finished());
    const wxString address = wxString::FromUTF8(dialog.Pages().authorizeUrl);
    EXPECT_EQ(shownAddress, address);
    EXPECT_TRUE(selected);
    EXPECT_EQ(m_clipboardText, address);
    // The code can still be pasted and the login started.
    EXPECT_TRUE(dialog.PasteButton()->IsEnabled());
    EXPECT_TRUE(dialog.StartButton()->IsEnabled());
    dialog.Hide();
}

// Without the program's app key the platform would refuse the page: the seller
// is told instead of being sent to an address with an empty client_id.
TEST_F(AuthCodeLoginDialogTest, WithoutAnAppKeyTheSellerLearnsTheAppIsNotConfigured)
{
    Dialog dialog(m_frame, Dialogs().pages, "", m_client, m_credentials);
    dialog.Show();
    // A dialog built by hand gets its message function here, which records into m_messages instead
    // of opening a box.
    dialog.SetMessageFunction(Dialogs().message);
    std::vector<std::string> opened;
    dialog.SetUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    dialog.SetClipboard(Clipboard());
    // The question would agree to copying, so an untouched clipboard proves that OnManualCode
    // stopped before it.
    dialog.SetManualCodeQuestion([](wxWindow*, const wxString&) { return true; });
    EXPECT_TRUE(dialog.Pages().authorizeUrl.empty());
    dialog.OnGetCode();
    dialog.OnManualCode();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(m_clipboardText.has_value());
    EXPECT_FALSE(dialog.PasteButton()->IsEnabled());
    // One message comes from OnGetCode and one from OnManualCode.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::wstring>{kAppNotConfiguredText, kAppNotConfiguredText}));
    dialog.Hide();
}

TEST_F(AuthCodeLoginDialogTest, ACodeLoginAddsTheShopAndARepeatedOneRenewsIt)
{
    // Both codes name the same shop and user id and differ in the session, so the second login has
    // to renew the first one's record.
    m_platform.AddCode("TOP-code-first", {"甲店", "77", "token-1"});
    m_platform.AddCode("TOP-code-again", {"甲店", "77", "token-2"});

    // The pasted code carries blanks and a line break, as copied from the page.
    CStepDriver first(PasteAndStart(L"  TOP-code-first\r\n"));
    RunAddCommand();
    EXPECT_TRUE(first.Finished());
    EXPECT_TRUE(m_messages.empty());
    ASSERT_FALSE(m_opened.empty());
    EXPECT_NE(m_opened.front().find("response_type=code"), std::string::npos);
    // The form is nick, status and session: shop 甲店 with status 1 and the session token-1.
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"甲店:1:token-1"});
    ASSERT_NE(g_AppUserList.FindAppUser(L"甲店", kAppTypeTradeShop), nullptr);
    EXPECT_TRUE(
        daxtest::PumpUntil([&] { return PaneShops() == std::vector<std::wstring>{L"甲店"}; }));
    // The last call is the exchange, and its code has lost the two leading blanks and the line
    // break.
    EXPECT_EQ(m_relay.Calls().back().params.at("code"), "TOP-code-first");
    int mode = 0;
    // A successful login also stores the login mode; the cancelled login at the end of these tests
    // expects none.
    m_db.GetSystemConfig(kSystemConfigUserLoginType, nullptr, &mode);
    EXPECT_EQ(mode, kLoginModeSecond);

    CStepDriver again(PasteAndStart(L"TOP-code-again"));
    RunAddCommand();
    EXPECT_TRUE(again.Finished());
    // Still one row and one listed account, now with token-2: the renewal replaced the session
    // instead of adding a second shop.
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"甲店:1:token-2"});
    EXPECT_EQ(g_AppUserList.Count(), 1u);
    CredentialEntry entry;
    // Calls are signed from the credential list and not from the database row, so the new session
    // has to arrive there as well.
    ASSERT_TRUE(m_credentials.CopyCredentialEntry(L"甲店", kCredentialTradeShop, entry));
    EXPECT_EQ(entry.session, L"token-2");
}

// A login the system database refuses would be gone at the next start: the
// seller is told to authorise again and the shop is not listed meanwhile.
TEST_F(AuthCodeLoginDialogTest, ALoginTheDatabaseRefusesIsToldAndNotListed)
{
    m_platform.AddCode("TOP-code-first", {"甲店", "77", "token-1"});
    // The trigger aborts each insert into appuser, so the exchange with the platform succeeds and
    // the storing alone fails.
    m_db.ExecDML("create trigger refuse before insert on appuser begin select "
                 "raise(abort,'refused'); end;");
    LogInWith(L"TOP-code-first");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, kShopLoginNotStoredText);
    EXPECT_TRUE(m_messages[0].style & wxICON_WARNING);
    EXPECT_TRUE(StoredShops().empty());
    EXPECT_EQ(g_AppUserList.Count(), 0u);
    CredentialEntry entry;
    EXPECT_FALSE(m_credentials.CopyCredentialEntry(L"甲店", kCredentialTradeShop, entry));
    // The condition is never true, so this just runs the event loop for 50 ms. A pane update still
    // under way would arrive by then, and the empty list below means more than an early look.
    daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(PaneShops().empty());
}

TEST_F(AuthCodeLoginDialogTest, PlainHttpVendorAddressIsToldAtTheFirstLoginOnly)
{
    m_platform.AddCode("TOP-code-first", {"甲店", "77", "token-1"});
    m_platform.AddCode("TOP-code-again", {"甲店", "77", "token-2"});
    const std::string vendor = "http://vendor-plain.example:30002/dax/rest";
    ShopAccountDialogContext dialogs = Dialogs();
    dialogs.vendorAddress = [vendor] { return vendor; };

    // m_messages is not cleared between the passes: a count of 1 after the second means that the
    // repeated login said nothing.
    for (const char* code : {"TOP-code-first", "TOP-code-again"}) {
        SCOPED_TRACE(code);
        CStepDriver login(PasteAndStart(code));
        AddShopAccountByAuthCode(Accounts(), MakeTradeAuthCodeLoginDialog(m_frame, dialogs),
                                 MakeLoginNotStoredNotice(m_frame, dialogs));
        EXPECT_TRUE(login.Finished());
        ASSERT_EQ(m_messages.size(), 1u) << "told once, at the first login";
        EXPECT_EQ(m_messages[0].text, TokenInClearText(vendor));
        EXPECT_TRUE(m_messages[0].style & wxICON_WARNING);
    }
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"甲店:1:token-2"});

    // An https or loopback address is nothing to tell.
    for (const std::string address :
         {"https://vendor.example/dax/rest", "http://127.0.0.1:30002/dax/rest"}) {
        // The address is captured by value, so the provider does not depend on the loop variable.
        dialogs.vendorAddress = [address] { return address; };
        CStepDriver login(PasteAndStart("TOP-code-again"));
        // The driver's timer fires only once the command runs an event loop, so the code is
        // registered before any click.
        m_platform.AddCode("TOP-code-again", {"甲店", "77", "token-2"});
        AddShopAccountByAuthCode(Accounts(), MakeTradeAuthCodeLoginDialog(m_frame, dialogs),
                                 MakeLoginNotStoredNotice(m_frame, dialogs));
        EXPECT_TRUE(login.Finished());
        // The one message left from the loop above is still there; a new one would make it 2.
        EXPECT_EQ(m_messages.size(), 1u) << address;
    }
}

TEST_F(AuthCodeLoginDialogTest, BadCodesKeepTheDialogOpenUntilAGoodOne)
{
    m_platform.AddCode("TOP-code-good", {"乙店", "88", "token-b"});
    // This code is known to the platform but refused, while TOP-code-unknown was never registered.
    // The seller gets the same advice for both.
    m_platform.AddCode("TOP-code-refused", {"乙店", "88", "token-x"});
    m_platform.Refuse("TOP-code-refused");
    // Types the code straight into the edit and queues the start. It does not wait for an answer;
    // messagesReach does that before the next code.
    const auto enter = [](const wxString& text) {
        return [text] {
            Dialog* dialog = ShownWindow<Dialog>();
            dialog->CodeEdit()->SetValue(text);
            PostClick(dialog->StartButton());
            return true;
        };
    };
    // A message is recorded at once, while the progress window may still be closing. Waiting for
    // both keeps the next click from reaching the dialog during the old call.
    const auto messagesReach = [this](size_t count) {
        return [this, count] {
            return m_messages.size() >= count && ShownWindow<CPlatformCallProgressDlg>() == nullptr;
        };
    };
    // Each bad code has to add exactly one message before the next is entered, so the thresholds
    // run from 1 to 4. The good code needs no wait, as its success closes the dialog and ends the
    // command.
    std::vector<std::function<bool()>> steps = {
        [] { return ShownWindow<Dialog>() != nullptr; },
        [] {
            PostClick(ShownWindow<Dialog>()->GetCodeButton());
            return true;
        },
        [] { return ShownWindow<Dialog>()->StartButton()->IsEnabled(); },
        enter(L""),
        messagesReach(1),
        enter(L"   "),
        messagesReach(2),
        enter(L"TOP-code-refused"),
        messagesReach(3),
        enter(L"TOP-code-unknown"),
        messagesReach(4),
        enter(L"TOP-code-good"),
    };
    CStepDriver driver(steps);
    RunAddCommand();
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(m_messages.size(), 4u);
    EXPECT_EQ(m_messages[0].text, kEnterAuthCodeText);
    EXPECT_TRUE(m_messages[0].style & wxICON_INFORMATION);
    // Entries 1 to 3 belong to the blank, the refused and the unknown code.
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(m_messages[i].style & wxICON_WARNING);
        EXPECT_NE(m_messages[i].text.find(L"授权码无效或已过期"), std::wstring::npos)
            << m_messages[i].text;
    }
    // The empty edit asked nothing of the platform; the blank code went as none.
    const auto calls = m_relay.Calls();
    // Five starts less the empty one leave four calls, with the blank code's first.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].params.count("code"), 0u);
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"乙店:1:token-b"});
}

TEST_F(AuthCodeLoginDialogTest, ATokenWithoutASessionKeepsAKnownShopsSessionAndSaysWhy)
{
    m_platform.AddCode("TOP-code-first", {"甲店", "77", "token-1"});
    // The answer names the shop but carries an empty session, which must not overwrite token-1.
    m_platform.AddCode("TOP-code-empty", {"甲店", "77", ""});
    LogInWith(L"TOP-code-first");

    auto steps = PasteAndStart(L"TOP-code-empty");
    steps.push_back([this] {
        return !m_messages.empty() && ShownWindow<CPlatformCallProgressDlg>() == nullptr;
    });
    // The failed login leaves the dialog open, so it has to be closed here for the command to
    // return.
    steps.push_back([] {
        ShownWindow<Dialog>()->Close();
        return true;
    });
    CStepDriver again(steps);
    RunAddCommand();
    EXPECT_TRUE(again.Finished());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, kNoSellerInAnswerText);
    EXPECT_TRUE(m_messages[0].style & wxICON_WARNING);
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"甲店:1:token-1"});
    CredentialEntry entry;
    ASSERT_TRUE(m_credentials.CopyCredentialEntry(L"甲店", kCredentialTradeShop, entry));
    EXPECT_EQ(entry.session, L"token-1");
    EXPECT_EQ(entry.refreshToken, L"r-token-1");
}

TEST_F(AuthCodeLoginDialogTest, ACancelledExchangeLeavesTheDialogOpenAndClosingItStoresNothing)
{
    // The scripted "call limit" answers make the client wait for a retry, so the exchange is still
    // running when it is cancelled.
    const ShopAccountDialogContext slow = SlowDialogs("taobao.top.auth.token.create");

    auto steps = PasteAndStart(L"TOP-code-slow");
    steps.push_back([&] {
        auto* progress = ShownWindow<CPlatformCallProgressDlg>();
        // The window alone is not enough: once the waiter is waiting, the first try has been
        // answered and the cancel hits the pause between tries.
        if (progress == nullptr || !m_slowWaiter.Waiting())
            return false;
        PostClick(progress->CancelButton());
        return true;
    });
    steps.push_back([] { return ShownWindow<CPlatformCallProgressDlg>() == nullptr; });
    steps.push_back([] {
        ShownWindow<Dialog>()->Close();
        return true;
    });
    CStepDriver driver(steps);
    AddShopAccountByAuthCode(Accounts(), MakeTradeAuthCodeLoginDialog(m_frame, slow),
                             MakeLoginNotStoredNotice(m_frame, slow));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(m_messages.empty()) << "the user cancelled; nothing to warn about";
    // The cancel ended the first pause, so none of the further scripted answers was fetched.
    EXPECT_EQ(m_relay.CallCount("taobao.top.auth.token.create"), 1);
    EXPECT_TRUE(StoredShops().empty());
    int mode = 0;
    // The result 0 stands for no stored value: a cancelled login must not set the login mode.
    EXPECT_EQ(m_db.GetSystemConfig(kSystemConfigUserLoginType, nullptr, &mode), 0);
}
