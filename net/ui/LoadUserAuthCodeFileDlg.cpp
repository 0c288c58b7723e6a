/*
 * Runs the import job in the output window and gives the exchange function m_cancel along with
 * each code.
 */
#include "net/ui/LoadUserAuthCodeFileDlg.h"

CLoadUserAuthCodeFileDlg::CLoadUserAuthCodeFileDlg(wxWindow* parent, std::filesystem::path file,
                                                   Exchange exchange, AuthCodeLoginStore store)
    : CProgressOutputDialog(parent, true), m_file(std::move(file)), m_exchange(std::move(exchange)),
      m_store(std::move(store))
{
    // A stop also ends the code's retry waits, not only the loop.
    AlsoSetOnStop(m_cancel);
}

CLoadUserAuthCodeFileDlg::~CLoadUserAuthCodeFileDlg()
{
    // The worker uses this class's members, so it is stopped before they are destroyed. Setting
    // m_cancel first lets an exchange that is waiting return, instead of holding up Stop.
    m_cancel.Set();
    Stop();
}

void CLoadUserAuthCodeFileDlg::OnPrepare()
{
    SetTitle(wxString(kImportAuthCodeTitle));
}

int CLoadUserAuthCodeFileDlg::RunJob()
{
    IJobSink& sink = *this;
    return RunAuthCodeImportJob(
        m_file, sink, StopEvent(),
        [this](const std::wstring& code, AppUserSession& login) {
            return m_exchange(code, login, &m_cancel);
        },
        m_store);
}
