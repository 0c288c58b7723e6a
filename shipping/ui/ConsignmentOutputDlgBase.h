#pragma once

// CConsignmentOutputDlgBase: the task window of the file consignments. Its
// worker writes the start line, runs the subclass's rows, then the finish or
// (after a stop) the abort line, which also goes to the status bar. "停止"
// also ends the running platform call's retry waits. The window stays open
// with its log when the job ends.

#include "common/ManualResetEvent.h"
#include "ui/ProgressOutputDialog.h"

#include <string>

struct ConsignmentTaskTexts {
    std::wstring title;
    std::wstring startLine;
    std::wstring finishLine;
    std::wstring abortLine;
};

class CConsignmentOutputDlgBase : public CProgressOutputDialog {
public:
    CConsignmentOutputDlgBase(wxWindow* parent, ConsignmentTaskTexts texts);
    ~CConsignmentOutputDlgBase() override;

protected:
    /// The rows, on the worker thread; the event is the platform calls' stop.
    virtual void ConsignFileRows(ManualResetEvent& stop) = 0;
    /// The importer's own messages, shown as error lines of the log.
    void ShowImportMessage(const std::wstring& text);
    /// What the job returns (0 unless set): non-zero closes the window after
    /// a run that was not stopped.
    void SetJobResult(int result) { m_jobResult = result; }

private:
    void OnPrepare() override;
    int RunJob() override;

    ConsignmentTaskTexts m_texts;
    ManualResetEvent m_cancel;
    int m_jobResult = 0;
};
