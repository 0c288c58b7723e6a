/*
 * Carries records made on a worker thread into a dialog's grid. The worker's calls pack their work
 * into lambdas that run on the UI thread through the window link; there AddRecord adds the record
 * and the batcher decides when the grid is populated. m_cancel ties both sides together:
 * StopWorker sets it, waiting calls give up on it, and AddRecord drops records that arrive after
 * it.
 */
#include "ui/DReportDlgBase.h"

#include <wx/gauge.h>

CDReportDlgBase::CDReportDlgBase(wxWindow* parent, wxWindowID id, const wxString& title)
    : CResizeDialog(parent, id, title), m_link(CWindowLink::Create(this)),
      m_batcher(SharedRecordCounter(), kFirstBatchSize)
{
}

CDReportDlgBase::~CDReportDlgBase()
{
    StopWorker();
}

int& CDReportDlgBase::SharedRecordCounter()
{
    static int counter = 0;
    return counter;
}

void CDReportDlgBase::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    // A derived dialog that wants its own grid must set it before calling this, or the default
    // grid is created as well.
    if (!m_replacementGrid) {
        m_grid = new CDReportCtrl;
        m_grid->Create(wxRect(GetClientSize()), this, kGridId);
        ContentSizer()->Add(m_grid, 1, wxEXPAND);
    }
    m_progressBar = new wxGauge(this, wxID_ANY, 100);
    m_progressBar->Hide();
    StartThread();
}

int CDReportDlgBase::ShowModal()
{
    int code = CResizeDialog::ShowModal();
    // The job belongs to the derived dialog, which the caller destroys next.
    StopWorker();
    return code;
}

bool CDReportDlgBase::Destroy()
{
    StopWorker();
    return CResizeDialog::Destroy();
}

void CDReportDlgBase::StopWorker()
{
    // Set before Stop: a worker waiting in SendRecord or PopulateGrid needs the UI thread, which
    // is about to wait for that worker.
    m_cancel.Set();
    Stop();
}

bool CDReportDlgBase::SendRecord(std::unique_ptr<CDReportRecordBase> record)
{
    // The record travels in a shared holder: a call given up because the
    // dialog closes may still run later and must find it alive.
    auto holder = std::make_shared<std::unique_ptr<CDReportRecordBase>>(std::move(record));
    std::optional<long> added = SendToWindow(
        m_link,
        [holder](wxWindow& window) {
            static_cast<CDReportDlgBase&>(window).AddRecord(std::move(*holder));
            return 1L;
        },
        &m_cancel);
    return added.value_or(0) == 1;
}

bool CDReportDlgBase::PostRecord(std::unique_ptr<CDReportRecordBase> record)
{
    // True later on means only that the record was queued; AddRecord still drops it if closing
    // begins first.
    if (m_cancel.IsSet())
        return false;
    auto holder = std::make_shared<std::unique_ptr<CDReportRecordBase>>(std::move(record));
    PostToWindow(m_link, [holder](wxWindow& window) {
        static_cast<CDReportDlgBase&>(window).AddRecord(std::move(*holder));
    });
    return true;
}

bool CDReportDlgBase::PopulateGrid()
{
    std::optional<long> done = SendToWindow(
        m_link,
        [](wxWindow& window) {
            auto& dialog = static_cast<CDReportDlgBase&>(window);
            if (dialog.m_cancel.IsSet() || !dialog.GetReportGrid())
                return 0L;
            dialog.GetReportGrid()->Populate();
            return 1L;
        },
        &m_cancel);
    return done.value_or(0) == 1;
}

void CDReportDlgBase::AddRecord(std::unique_ptr<CDReportRecordBase> record)
{
    CDReportCtrl* grid = GetReportGrid();
    if (!grid || m_cancel.IsSet() || !record)
        return;
    grid->AddRecord(std::move(record));
    if (!m_batcher.RowAdded())
        return;
    // Puts the list back where the user had scrolled to; at row 0 there is nothing to restore.
    int top = grid->GetTopRowIndex();
    grid->Populate();
    if (top > 0)
        grid->SetTopRowIndex(top);
}
