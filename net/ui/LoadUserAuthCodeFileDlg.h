#pragma once

// CLoadUserAuthCodeFileDlg: imports a file of authorisation codes in an
// output window, each code exchanged for a login and stored. The job runs
// on the window's worker; "停止" ends it before the next code and also ends
// the running code's retry waits. The window stays open when the job ends.

#include "common/ManualResetEvent.h"
#include "net/AuthCodeFileImport.h"
#include "ui/ProgressOutputDialog.h"

#include <filesystem>

class CLoadUserAuthCodeFileDlg : public CProgressOutputDialog {
public:
    /// Exchanges a code; the cancel event is set by "停止".
    using Exchange = std::function<ApiResult(const std::wstring& code, AppUserSession& login,
                                             ManualResetEvent* cancel)>;

    /// store may be empty (no account is kept then).
    CLoadUserAuthCodeFileDlg(wxWindow* parent, std::filesystem::path file, Exchange exchange,
                             AuthCodeLoginStore store);
    ~CLoadUserAuthCodeFileDlg() override;

    const std::filesystem::path& File() const { return m_file; }

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    std::filesystem::path m_file;
    Exchange m_exchange;
    AuthCodeLoginStore m_store;
    ManualResetEvent m_cancel;
};
