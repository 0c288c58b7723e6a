#pragma once

// CPlatformJobOutputDlg: the output dialog of the batch jobs that call the
// platform. Its stop and close also set the calls' cancel event, so a call
// waiting out the platform's retries ends at once, and the importer's
// messages from the worker show as boxes on the UI thread while the worker
// waits. The window owns its worker (see CProgressOutputDialog).

#include "common/ImportMessages.h"
#include "common/ManualResetEvent.h"
#include "net/PlatformCallContext.h"
#include "net/ui/DialogMessage.h"
#include "ui/ProgressOutputDialog.h"

class CPlatformJobOutputDlg : public CProgressOutputDialog {
public:
    /// appendAtEnd: as CProgressOutputDialog's (new lines at the bottom).
    CPlatformJobOutputDlg(wxWindow* parent, const PlatformCallContext& context,
                          bool appendAtEnd = true);
    ~CPlatformJobOutputDlg() override;

    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

protected:
    IJobSink& Sink() { return *this; }
    ManualResetEvent* Cancel() { return &m_cancel; }
    const PlatformCallContext& Context() const { return m_context; }
    /// For the worker: shows the text as an information box and waits for it.
    ImportMessageFn WorkerMessageFunction();

private:
    const PlatformCallContext& m_context;
    ManualResetEvent m_cancel;
    DialogMessageFunction m_message;
    WindowLinkPtr m_messageLink;
};
