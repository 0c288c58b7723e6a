/*
 * Joins a platform job's worker to its dialog: stopping also sets the cancel object, and worker
 * messages are shown through the window link.
 */
#include "search/ui/PlatformJobOutputDlg.h"

#include <wx/msgdlg.h>

CPlatformJobOutputDlg::CPlatformJobOutputDlg(wxWindow* parent, const PlatformCallContext& context,
                                             bool appendAtEnd)
    : CProgressOutputDialog(parent, appendAtEnd), m_context(context),
      m_messageLink(CWindowLink::Create(this))
{
    AlsoSetOnStop(m_cancel);
}

CPlatformJobOutputDlg::~CPlatformJobOutputDlg()
{
    // Done here because m_cancel and m_messageLink are destroyed before the base destructor runs.
    m_cancel.Set();
    Stop();
}

ImportMessageFn CPlatformJobOutputDlg::WorkerMessageFunction()
{
    return [this](const std::wstring& text) {
        // Copied so the box call does not refer to the member.
        DialogMessageFunction message = m_message;
        SendToWindow(
            m_messageLink,
            [text, message](wxWindow& window) {
                return static_cast<long>(ShowDialogMessage(
                    message, &window, text, window.GetLabel(), wxOK | wxICON_INFORMATION));
            },
            &StopEvent());
    };
}
