#pragma once

// The world of the stock workspace's window tests: the account dialogs'
// world (loopback relay, system database, credential list with the goods
// application, a main window) plus a database folder of the test's own for
// the goods databases, and a stock workspace made on the main window.

#include "db/DatabaseFolders.h"
#include "db/StockDBList.h"
#include "goods/ui/StockFrame.h"
#include "goods/ui/StockReportFrame.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "ui/DReportCtrlBase.h"

#include <wx/sizer.h>

namespace daxtest {

class StockWindowTest : public LoginDialogTest {
protected:
    void SetUp() override
    {
        LoginDialogTest::SetUp();
        SetDatabaseRootFolder(m_folder / "data");
        m_relay.AddApp("goods-key", "goods-secret");
        m_credentials.AddCredentialEntry(L"goods-key", L"goods-key", L"goods-secret", L"goods-r",
                                         L"", L"0", L"", kCredentialApplication);
    }
    void TearDown() override
    {
        if (m_workspace)
            m_workspace->Destroy();
        PumpUntil([] { return false; }, std::chrono::milliseconds(1));
        ReleaseUserStockDBs();
        SetDatabaseRootFolder({});
        LoginDialogTest::TearDown();
    }
    /// The workspace on the main window, with the test's lists and that sign-in.
    void MakeWorkspace(CStockFrame::SignInDialog signIn)
    {
        m_workspace = new CStockFrame(m_frame, {m_db, m_credentials, g_AppUserList, L"goods-key"},
                                      std::move(signIn));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_workspace, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->SetSize(1200, 800);
        m_frame->Layout();
    }
    /// The rows the stock list shows.
    size_t ListRows() const
    {
        return m_workspace->ReportFrame()->GetReportCtrl()->GetCore().GetRows().size();
    }

    CStockFrame* m_workspace = nullptr;
};

} // namespace daxtest
