#include "shipping/ui/ConsignmentOutputDlgBase.h"

CConsignmentOutputDlgBase::CConsignmentOutputDlgBase(wxWindow* parent, ConsignmentTaskTexts texts)
    : CProgressOutputDialog(parent, true), m_texts(std::move(texts))
{
    // Bound after the base's handlers, so these run first and pass the
    // event on: a stop also ends the retry waits, not only the row loop.
    StopButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_cancel.Set();
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_cancel.Set();
        event.Skip();
    });
}

CConsignmentOutputDlgBase::~CConsignmentOutputDlgBase()
{
    m_cancel.Set();
    Stop();
}

void CConsignmentOutputDlgBase::OnPrepare()
{
    SetTitle(wxString(m_texts.title));
}

void CConsignmentOutputDlgBase::ShowImportMessage(const std::wstring& text)
{
    AppendErrorLog(text);
}

int CConsignmentOutputDlgBase::RunJob()
{
    AppendLog(m_texts.startLine);
    ConsignFileRows(m_cancel);
    const std::wstring& last = StopRequested() ? m_texts.abortLine : m_texts.finishLine;
    AppendLog(last);
    SetStatusText(0, last);
    return m_jobResult;
}
