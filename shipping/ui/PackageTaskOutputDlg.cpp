#include "shipping/ui/PackageTaskOutputDlg.h"

CPackageTaskOutputDlg::CPackageTaskOutputDlg(wxWindow* parent, const PlatformCallContext& context)
    : CProgressOutputDialog(parent, true), m_context(context)
{
    // Bound after the base's handlers, so these run first and pass the event
    // on: a stop also ends the running call's retry waits.
    StopButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_sendCancel.Set();
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_sendCancel.Set();
        event.Skip();
    });
}

CPackageTaskOutputDlg::~CPackageTaskOutputDlg()
{
    // The worker may still be in a platform call that uses the event.
    m_sendCancel.Set();
    Stop();
}
