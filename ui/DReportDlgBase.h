#pragma once

// CDReportDlgBase: the base of the dialogs that fill a grid from a worker
// (package and exchange-sheet building, address and CSV imports). The
// derived dialog creates its own CDReportCtrl subclass in OnInitDialog and
// hands it over with SetReplacementGrid, posts its job keys (258, 259) and
// does the job in DoWork; the job sends each new record with SendRecord and
// has the grid populated at its end with PopulateGrid. The grid is populated
// in growing batches meanwhile (after records 2, 5, 10, 19, 36, 69, 134, 263,
// 520, then every 513).
//
// Threads: SendRecord and PopulateGrid are for the worker (they wait for the
// UI thread, or give up when the dialog closes); everything else is UI
// thread. The dialog stops and joins its worker when its modal loop ends,
// in Destroy and in its destructor.

#include "common/PopulateBatcher.h"
#include "common/StopEvent.h"
#include "common/WorkThread.h"
#include "ui/DReportCtrl.h"
#include "ui/ResizeDialog.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <memory>

class wxGauge;

class CDReportDlgBase : public CResizeDialog, public CWorkThread {
public:
    static constexpr int kGridId = 1205;
    static constexpr int kFirstBatchSize = 1;

    CDReportDlgBase(wxWindow* parent, wxWindowID id, const wxString& title);
    ~CDReportDlgBase() override;

    int ShowModal() override;
    bool Destroy() override;

    /// The grid records go to: the replacement grid, else the default one
    /// (created at initialisation when no replacement was given).
    CDReportCtrl* GetReportGrid() const { return m_replacementGrid ? m_replacementGrid : m_grid; }
    /// Makes grid (a child of the dialog) the dialog's grid.
    void SetReplacementGrid(CDReportCtrl* grid) { m_replacementGrid = grid; }
    wxGauge* GetProgressBar() const { return m_progressBar; }
    int GetBatchSize() const { return m_batcher.BatchSize(); }
    /// Records added since the last intermediate populate, shared by all report dialogs.
    static int& SharedRecordCounter();

    /// Worker: hands one record to the UI thread, which adds it to the grid.
    /// False (the record dropped) when the dialog is closing.
    bool SendRecord(std::unique_ptr<CDReportRecordBase> record);
    /// Worker: the same without waiting for the UI thread (records keep
    /// their order, and a later PopulateGrid finds them all added). False
    /// when the dialog is closing.
    bool PostRecord(std::unique_ptr<CDReportRecordBase> record);
    /// Worker: has the grid populated on the UI thread.
    bool PopulateGrid();

    /// Set when the window is destroyed; the job tests it between items.
    const CStopEvent& CancelEvent() const { return m_cancel; }

    /// For the derived dialogs' own use (their job's progress).
    std::atomic<int> m_jobState{0};

protected:
    /// Creates the progress bar (and the default grid when none was given),
    /// then starts the worker. Derived dialogs create their grid first.
    void OnInitDialog() override;

private:
    void AddRecord(std::unique_ptr<CDReportRecordBase> record);
    void StopWorker();

    WindowLinkPtr m_link;
    CDReportCtrl* m_grid = nullptr;
    CDReportCtrl* m_replacementGrid = nullptr;
    wxGauge* m_progressBar = nullptr;
    CStopEvent m_cancel;
    CPopulateBatcher m_batcher;
};
