#pragma once

// The trade operation dialogs against the loopback relay: the shop "店铺"
// logged in (user id 99), a fresh trade database, the relay's calls, the
// message boxes answered and kept, and helpers that drive the dialogs as a
// user does (a path typed, a task-panel button clicked, the output read),
// and a bare workspace for the workspace commands.

#include "common/OutputJob.h"
#include "search/ui/TradeOperationCommands.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "tests/search/SearchTestData.h"
#include "ui/ProgressOutputDialog.h"
#include "ui/TaskPanelItems.h"
#include "ui/WorkspaceFrame.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace daxtest {

/// A workspace with an empty menu that drops its search records, for the
/// commands it is given.
class CTestWorkspace : public CWorkspaceFrame {
public:
    explicit CTestWorkspace(wxWindow* parent) : CWorkspaceFrame(parent, {130, {}}, L"", L"") {}

protected:
    void OnSearchRecord(std::uintptr_t) override {}
};

class TradeOperationDialogTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        m_users.AddAppUser(kShop, L"99", kAppTypeTradeShop, 1, L"");
        m_users.AddAppUser(L"货号店", L"77", kAppTypeGoodsAccount, 1, L"");
        m_frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(800, 600));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        PumpUntil([] { return false; }, std::chrono::milliseconds(1));
        PlatformCallTest::TearDown();
    }

    TradeOperationContext Context()
    {
        TradeOperationContext context;
        context.users = &m_users;
        context.platform = &m_context;
        context.message = [this](wxWindow*, const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        };
        return context;
    }

    /// Puts a path into a file edit as typing does (one change event).
    static void TypePath(wxTextCtrl* edit, const std::wstring& path) { edit->SetValue(path); }
    /// A click on a task-panel button, as the mouse gives it.
    static void ClickTaskPanelButton(CTaskPanelButtonItem* button)
    {
        button->GetEventHandler()->QueueEvent(new wxMouseEvent(wxEVT_LEFT_DOWN));
    }

    /// The step that waits for the output window's end and its last line,
    /// keeps its title and lines (markup) and closes it.
    template <class Dialog> std::function<bool()> KeepOutputAndClose()
    {
        return [this] {
            auto* dialog = ShownWindow<Dialog>();
            if (dialog == nullptr || dialog->State() != OutputJobState::Finished ||
                dialog->StopButton()->GetLabel() != wxString(L"关闭") || !dialog->ShowsEveryLine())
                return false;
            m_title = dialog->GetTitle().ToStdWstring();
            m_lines.clear();
            for (size_t i = 0; i < dialog->LogList()->GetItemCount(); ++i)
                m_lines.push_back(dialog->LogList()->GetItemMarkup(i));
            PostClick(dialog->StopButton());
            return true;
        };
    }
    /// Whether the kept lines are the output lines (normal or error) of texts.
    ::testing::AssertionResult LinesAre(const std::vector<std::wstring>& texts) const
    {
        if (m_lines.size() != texts.size())
            return ::testing::AssertionFailure()
                   << m_lines.size() << " lines instead of " << texts.size() << ": "
                   << ::testing::PrintToString(m_lines);
        for (size_t i = 0; i < texts.size(); ++i)
            if (m_lines[i] != LogLineMarkup(texts[i], LogSeverity::Info) &&
                m_lines[i] != LogLineMarkup(texts[i], LogSeverity::Error))
                return ::testing::AssertionFailure()
                       << "line " << i << " is " << ::testing::PrintToString(m_lines[i]);
        return ::testing::AssertionSuccess();
    }

    CAppUserList m_users;
    wxFrame* m_frame = nullptr;
    std::vector<std::wstring> m_messages;
    std::vector<std::wstring> m_lines;
    std::wstring m_title;
};

} // namespace daxtest
