#include "net/ui/LoadUserAuthCodeFileDlg.h"

CLoadUserAuthCodeFileDlg::CLoadUserAuthCodeFileDlg(wxWindow* parent, std::filesystem::path file,
                                                   Exchange exchange, AuthCodeLoginStore store)
    : CProgressOutputDialog(parent, true), m_file(std::move(file)), m_exchange(std::move(exchange)),
      m_store(std::move(store))
{
    // Bound after the base's handlers, so these run first and pass the
    // event on: a stop also ends the code's retry waits, not only the loop.
    StopButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_cancel.Set();
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_cancel.Set();
        event.Skip();
    });
}

CLoadUserAuthCodeFileDlg::~CLoadUserAuthCodeFileDlg()
{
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
