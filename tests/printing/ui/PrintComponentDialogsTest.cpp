/*
 * Runs the box for a print component that is not running and the printer choice dialog against a
 * fake component on a local socket. The fixture installs the settings before any dialog is made,
 * and the dialogs take their address and pages from them. As the dialogs are modal, a function is
 * handed to CModalDriver beforehand and polled until it returns true, and the results are checked
 * after the modal call returns. Opened pages and message texts land in m_opened and m_messages
 * instead of a browser or the screen.
 */
#include "net/ui/PlatformCallProgressDlg.h"
#include "printing/PrintComponentSettings.h"
#include "printing/ui/PrintComponentNotRunning.h"
#include "printing/ui/SelectCaiNiaoPrinterNameDialog.h"
#include "tests/app/ShownDialogs.h"
#include "tests/fakes/FakePrintComponent.h"
#include "tests/fakes/FakeWebSocketServer.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

using namespace std::chrono_literals;
using daxfake::FakePrintComponent;
using daxtest::ShownDialog;

namespace {

// Clicks a button or radio button as a user would.
void Click(wxWindow* window, wxEventType type = wxEVT_BUTTON)
{
    // A failed ASSERT leaves only this function, not the calling test, so a missing control is
    // reported and the caller goes on.
    ASSERT_NE(window, nullptr);
    // An event made by hand does not change the control as a real click would, so the radio button
    // is set before its handlers run.
    if (auto* radio = dynamic_cast<wxRadioButton*>(window))
        radio->SetValue(true);
    wxCommandEvent click(type, window->GetId());
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

// Keeps the order of the ids asked for, not that of the dialog, so callers can compare the result
// with a fixed list.
std::vector<int> PresentIds(const CTaskDialog& dialog, std::initializer_list<int> ids)
{
    std::vector<int> present;
    for (int id : ids)
        if (dialog.FindLink(id))
            present.push_back(id);
    return present;
}

class PrintComponentDialogsTest : public ::testing::Test {
protected:
    PrintComponentDialogsTest()
    {
        m_settings.address = m_fake.Url();
        m_settings.downloadPage = "https://download.example/waybill/cloud_printing/home.html";
        m_settings.templateEditor = "https://editor.example/";
        // The settings are shared beyond this object, so they must be in place before a dialog
        // reads them, and the destructor puts the defaults back for later tests.
        SetPrintComponentSettings(m_settings);
        m_frame = new wxFrame(nullptr, wxID_ANY, "owner");
        m_frame->Show();
    }
    ~PrintComponentDialogsTest() override
    {
        m_frame->Destroy();
        SetPrintComponentSettings(PrintComponentSettings());
    }

    PrintComponentUrlOpener Recorder()
    {
        return [this](std::string_view url) {
            // The view is copied into a string, as its text need not outlive the call. True
            // reports the page as opened.
            m_opened.emplace_back(url);
            return true;
        };
    }

    // Runs the choice dialog; act drives its task dialog once it shows (none:
    // no task dialog expected). Message boxes are recorded, not shown.
    int RunChoice(CSelectCaiNiaoPrinterNameDialog& dialog,
                  const std::function<void(CTaskDialog&)>& act = {})
    {
        // Both hooks are replaced before DoModal(), since a message may come up before any task
        // dialog does.
        dialog.m_openUrl = Recorder();
        dialog.m_message = [this](wxWindow*, const wxString& message, const wxString&, long) {
            m_messages.push_back(message.ToStdWstring());
            return wxOK;
        };
        daxtest::CModalDriver driver([&] {
            // Without act the driver never does anything, which suits calls that end by themselves
            // or are ended by another driver.
            if (!act || !dialog.IsShown())
                return false;
            act(dialog);
            return true;
        });
        return dialog.DoModal();
    }

    FakePrintComponent m_fake;
    PrintComponentSettings m_settings;
    wxFrame* m_frame;
    std::vector<std::string> m_opened;
    std::vector<std::wstring> m_messages;
};

TEST_F(PrintComponentDialogsTest, NotRunningBoxLinksToTheDownloadPageAndTheEditor)
{
    struct Case {
        const char* note;
        int answer;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"download", kPrintComponentDownloadId, {m_settings.downloadPage}},
        {"editor", kPrintTemplateEditorId, {m_settings.templateEditor}},
        {"OK opens nothing", TaskDialogText::kOk, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_opened.clear();
        std::wstring title, instruction;
        std::vector<int> ids;
        daxtest::CModalDriver driver([&] {
            // The box is created inside the function under test, so the driver has to look for it
            // among the shown windows and try again until it is there.
            CTaskDialog* dialog = ShownDialog<CTaskDialog>();
            if (!dialog)
                return false;
            // Title and links are read before the click, because the box is gone once the call
            // returns.
            title = dialog->GetTitle().ToStdWstring();
            // Id 2 is asked for to show that it is absent: this box offers OK but no cancel.
            ids = PresentIds(*dialog, {1024, 1025, 1, 2});
            Click(dialog->FindLink(c.answer));
            return true;
        });
        EXPECT_EQ(ShowPrintComponentNotRunning(m_frame, Recorder()), c.answer);
        EXPECT_EQ(title, L"提醒");
        EXPECT_EQ(ids, (std::vector<int>{1024, 1025, 1}));
        EXPECT_EQ(m_opened, c.opened);
    }
}

TEST_F(PrintComponentDialogsTest, ChoiceWithoutComponentBecomesTheWarningWithCancel)
{
    // Nothing listens on the unused port, so the connection fails and the choice turns into the
    // warning. The changed settings must be installed again before the dialog is made.
    m_settings.address = "ws://127.0.0.1:" + std::to_string(daxfake::UnusedLoopbackPort());
    SetPrintComponentSettings(m_settings);
    for (int answer : {kPrintTemplateEditorId, TaskDialogText::kCancel}) {
        SCOPED_TRACE(answer);
        m_opened.clear();
        CSelectCaiNiaoPrinterNameDialog dialog(m_frame);
        std::vector<int> ids;
        EXPECT_EQ(RunChoice(dialog,
                            [&](CTaskDialog& shown) {
                                EXPECT_EQ(shown.GetTitle(), L"提醒");
                                ids = PresentIds(shown, {1024, 1025, 1, 2});
                                Click(shown.FindLink(answer));
                            }),
                  answer);
        // The reverse of the plain box: here cancel, id 2, is present and OK, id 1, is not.
        EXPECT_EQ(ids, (std::vector<int>{1024, 1025, 2}));
        EXPECT_EQ(m_opened, answer == kPrintTemplateEditorId
                                ? std::vector<std::string>{m_settings.templateEditor}
                                : std::vector<std::string>{});
    }
}

TEST_F(PrintComponentDialogsTest, ChoiceOffersTheUsablePrintersAsRadios)
{
    // The disabled printer is dropped and an empty status counts as usable. 面单机 is third in the
    // component's list but second among those offered, so its index is 1.
    m_fake.SetPrinters({{"KM-118", "enable", ""}, {"offline", "disable", ""}, {"面单机", "", ""}});
    CSelectCaiNiaoPrinterNameDialog dialog(m_frame);
    dialog.m_prompt = L"选一台";
    dialog.m_okText = L"就它";
    std::vector<std::wstring> radios;
    EXPECT_EQ(RunChoice(dialog,
                        [&](CTaskDialog& shown) {
                            EXPECT_EQ(shown.GetTitle(), L"选择电子面单打印机");
                            // Radio ids count up from 1030, one for each offered printer. Looking
                            // at four ids would also catch the disabled printer if it were
                            // offered.
                            for (int id = 1030; id < 1034; ++id)
                                if (auto* radio = dynamic_cast<wxRadioButton*>(shown.FindRadio(id)))
                                    radios.push_back(radio->GetLabel().ToStdWstring());
                            EXPECT_EQ(shown.FindLink(1)->GetLabel(), L"就它");
                            EXPECT_EQ(shown.FindLink(2)->GetLabel(), L"取消");
                            EXPECT_TRUE(
                                static_cast<wxRadioButton*>(shown.FindRadio(1030))->GetValue());
                            // Id 1031 is 1030 + 1, which becomes m_selected 1 after OK.
                            Click(shown.FindRadio(1031), wxEVT_RADIOBUTTON);
                            Click(shown.FindLink(1));
                        }),
              1);
    EXPECT_EQ(radios, (std::vector<std::wstring>{L"KM-118", L"面单机"}));
    EXPECT_EQ(dialog.m_selected, 1);
    EXPECT_EQ(dialog.SelectedName(), L"面单机");
    // The fake may notice the closed connection a little later than the dialog returns, so the
    // test waits instead of checking once.
    EXPECT_TRUE(daxfake::WaitUntil([&] { return m_fake.OpenSessions() == 0; }))
        << "the connection ends with the dialog";
}

TEST_F(PrintComponentDialogsTest, ChoiceCancelledKeepsTheFirstPrinterUnconfirmed)
{
    m_fake.SetPrinters({{"KM-118", "enable", ""}, {"KM-200", "", ""}});
    CSelectCaiNiaoPrinterNameDialog dialog(m_frame);
    EXPECT_EQ(RunChoice(dialog,
                        [&](CTaskDialog& shown) {
                            EXPECT_EQ(shown.GetLabel(), L"选择电子面单打印机");
                            Click(shown.FindLink(2));
                        }),
              2);
    // The first printer is preselected and stays so after a cancel, so a caller must go by the
    // returned 2, not by m_selected.
    EXPECT_EQ(dialog.m_selected, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PrintComponentDialogsTest, ChoiceWithNoPrinterToOfferShowsTheMessageAndGivesZero)
{
    struct Case {
        const char* note;
        std::vector<daxfake::FakePrinter> printers;
        std::wstring message;
    };
    // The status is compared with its case: "Enable" does not count as "enable", so the second
    // list has no usable printer even though it is not empty.
    const Case cases[] = {
        {"the component has no printer", {}, kGetPrintersFailedText},
        {"none is enabled", {{"off", "disable", ""}, {"Off", "Enable", ""}}, kNoUsablePrinterText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_messages.clear();
        m_fake.SetPrinters(c.printers);
        CSelectCaiNiaoPrinterNameDialog dialog(m_frame);
        // No act is passed because no task dialog should appear. The result 0 differs from both
        // OK, 1, and cancel, 2.
        EXPECT_EQ(RunChoice(dialog), 0);
        EXPECT_EQ(m_messages, std::vector<std::wstring>{c.message});
        EXPECT_FALSE(dialog.IsShown());
    }
}

TEST_F(PrintComponentDialogsTest, WaitingForASilentComponentCanBeCancelled)
{
    m_fake.Script(FakePrintComponent::Behaviour::kSilence);
    CSelectCaiNiaoPrinterNameDialog dialog(m_frame);
    bool cancelled = false;
    // This driver handles the progress window, while the one inside RunChoice() has no act and
    // stays idle.
    daxtest::CModalDriver driver([&] {
        auto* progress = ShownDialog<CPlatformCallProgressDlg>();
        // Waiting for a request to arrive makes the cancel hit the wait for the answer, not the
        // connecting before it.
        if (!progress || m_fake.Requests() == 0)
            return false;
        Click(progress->CancelButton());
        cancelled = true;
        return true;
    });
    EXPECT_EQ(RunChoice(dialog), TaskDialogText::kCancel);
    // Proves that the click ended the wait and that the call did not return the cancel result by
    // itself.
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(m_messages.empty());
    // The cancelled request must not stay on the client's list of those awaiting an answer.
    EXPECT_EQ(dialog.m_client.PendingCount(), 0);
}

} // namespace
