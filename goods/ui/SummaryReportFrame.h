#pragma once

// The summary windows: top-level windows "报表显示窗口" that show grouped
// totals of the rows ticked in a list. The list hands over a detail statement
// (one row per group) and a totals statement (one row, the "总计" footer;
// empty: no footer). 200 ms after creation the rows load on the view's
// worker and the footer is read on a thread of the frame's own, joined when
// the frame goes; they never reload. The toolbar "报表操作" prints
// the grid (32897) or exports it to a file (32898). CSummaryReportFrame is
// the sales summary, CSummaryExpressReportFrame the express summary of the
// package list. Several may be open; each is destroyed when closed. UI
// thread only.

#include "goods/SummaryCsvExport.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <wx/frame.h>
#include <wx/timer.h>

class CDReportDBViewBase;
class CppSQLite3Table;
class CSQLite3DBEx;

class CSummaryReportFrame : public wxFrame {
public:
    static constexpr int kLoadTimerId = 3200;
    static constexpr int kLoadDelayMs = 200;
    static constexpr int kPrintCommand = 32897;
    static constexpr int kExportCommand = 32898;

    /// Asks for the export file: (title, filter, default extension) → path or empty.
    using FileFunction = std::function<wxString(const wxString& title, const wxString& filter,
                                                const wxString& extension)>;
    using MessageFunction = std::function<void(const wxString& message)>;

    CSummaryReportFrame(std::wstring detailSql, std::wstring totalsSql);
    ~CSummaryReportFrame() override;

    /// Creates the window over the centred three quarters of the screen and
    /// starts the load timer. db: the trade database; null takes the
    /// program's, opened when the rows load.
    bool CreateWindow(CSQLite3DBEx* db = nullptr);

    /// Writes the grid to a file: 1 written, 0 not.
    virtual int ExportCsv(const std::wstring& path);
    /// The "总计" record of the totals statement, or null. Runs on the
    /// frame's totals thread: it touches no window.
    virtual std::unique_ptr<CDReportRecordBase> CreateTotalsRecord();

    /// What the toolbar's export does: asks for a file, writes it, and tells
    /// when it could not be written.
    void ExportWithDialog();
    void SetFileFunction(FileFunction function) { m_chooseFile = std::move(function); }
    void SetMessageFunction(MessageFunction function) { m_message = std::move(function); }

    CDReportDBViewBase* GetView() const { return m_view; }
    const std::wstring& GetDetailSql() const { return m_detailSql; }
    const std::wstring& GetTotalsSql() const { return m_totalsSql; }
    /// Runs the load at once (what the timer does).
    void LoadNow();

protected:
    /// Creates the frame's view (parent: the frame).
    virtual CDReportDBViewBase* CreateReportView(wxWindow* parent);
    CSQLite3DBEx* Database();
    /// Runs the totals statement; false when there is none to run.
    bool ReadTotals(CppSQLite3Table& table);
    int WriteGrid(const std::wstring& path, SummaryKind kind) const;
    /// Waits for the totals reader, which calls CreateTotalsRecord: a class
    /// with its own CreateTotalsRecord calls this in its destructor, before
    /// its part of the frame is gone.
    void JoinTotalsThread();

private:
    void CreateToolBarItems();
    void OnTimer(wxTimerEvent& event);

    std::wstring m_detailSql;
    std::wstring m_totalsSql;
    CSQLite3DBEx* m_db = nullptr;
    CDReportDBViewBase* m_view = nullptr;
    wxTimer m_loadTimer;
    bool m_loaded = false;
    std::thread m_totalsThread;
    FileFunction m_chooseFile;
    MessageFunction m_message;
};

class CSummaryExpressReportFrame : public CSummaryReportFrame {
public:
    using CSummaryReportFrame::CSummaryReportFrame;
    ~CSummaryExpressReportFrame() override;

    int ExportCsv(const std::wstring& path) override;
    std::unique_ptr<CDReportRecordBase> CreateTotalsRecord() override;

protected:
    CDReportDBViewBase* CreateReportView(wxWindow* parent) override;
};

/// Opens a sales summary of the statements (see the class comment); null
/// when the window cannot be created.
CSummaryReportFrame* OpenSummaryReport(const std::wstring& detailSql,
                                       const std::wstring& totalsSql);
/// Opens an express summary: per express company the count of waybills of
/// the packages (detail: expressname, cp_code, count per cp_code; totals:
/// the count of waybill_code).
CSummaryReportFrame* OpenSummaryExpressReport(const std::wstring& detailSql,
                                              const std::wstring& totalsSql);
/// The package list's express summary of the ticked package ids (see
/// BuildExpressSummaryStatements); null when no id is usable.
CSummaryReportFrame* OpenPackageExpressSummary(const std::vector<std::wstring>& packageIds);
