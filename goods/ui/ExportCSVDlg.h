#pragma once

// CExportCSVDlg ("导出CSV文件"): the export of checked list rows to a CSV
// file. The field grid offers the kind's fields: check, reorder (drag a row,
// or the arrows) and rename them; "开始导出" runs the export on the dialog's
// worker with a progress bar, and reads "停止" meanwhile. A field selection
// can be saved to and loaded from a template file. Each kind supplies its
// field table and the writer of one row. UI thread, but for the export itself.

#include "common/WorkThread.h"
#include "goods/CsvExportJob.h"
#include "goods/ExportFieldTemplate.h"
#include "ui/ResizeDialog.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CUserDB;
class wxButton;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxGauge;
class wxTextCtrl;

class CExportCSVDlg : public CResizeDialog, public CWorkThread {
public:
    enum ControlId {
        kStartId = wxID_OK,
        kHintId = 1203,
        kPathLabelId = 1253,
        kPathId = 1230,
        kProgressId = 1254,
        kCheckAllId = 1255,
        kInvertId = 1256,
        kGridId = 1257,
        kLoadTemplateId = 1321,
        kSaveTemplateId = 1322,
    };
    enum JobState { Idle = 0, Queued = 1, Running = 2, Finished = 3 };

    using MessageFunction =
        std::function<int(const wxString& message, const wxString& caption, long style)>;
    /// Asks for a file: (title, filter, default extension, save) → path or empty.
    using FileFunction = std::function<wxString(const wxString& title, const wxString& filter,
                                                const wxString& extension, bool save)>;

    ~CExportCSVDlg() override;

    /// The record keys to export, one per row; set before the dialog is shown.
    void SetKeys(std::vector<std::wstring> keys) { m_keys = std::move(keys); }
    void SetMessageFunction(MessageFunction function) { m_message = std::move(function); }
    void SetFileFunction(FileFunction function) { m_chooseFile = std::move(function); }

    /// What the buttons do.
    void OnStart();
    void CheckAll();
    void InvertChecks();
    bool SaveTemplate(const std::wstring& path);
    void LoadTemplate(const std::wstring& path);
    /// Moves a grid row (what a drag does).
    void MoveRow(int from, int to);

    /// The rows as the grid shows them.
    std::vector<ExportFieldRow> Rows() const;
    JobState GetJobState() const { return static_cast<JobState>(m_state.load()); }
    wxDataViewListCtrl* Grid() const { return m_grid; }
    wxTextCtrl* PathBox() const { return m_path; }
    wxButton* StartButton() const { return m_start; }
    wxGauge* Progress() const { return m_progress; }

protected:
    CExportCSVDlg(wxWindow* parent, CsvExportKind kind);
    /// The writer of one row of the kind.
    virtual CsvRowWriter MakeRowWriter() = 0;
    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

private:
    void FillGrid(const std::vector<ExportFieldRow>& rows);
    void OnBeginDrag(wxDataViewEvent& event);
    void OnDrop(wxDataViewEvent& event);
    void OnClose(wxCloseEvent& event);
    void JobEnded(CsvExportResult result, const std::wstring& path);

    CsvExportKind m_kind;
    std::vector<std::wstring> m_keys;
    CsvExportRequest m_request;
    std::atomic<int> m_state{Idle};
    CStopEvent m_stop;
    WindowLinkPtr m_link;
    MessageFunction m_message;
    FileFunction m_chooseFile;
    wxDataViewListCtrl* m_grid = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxGauge* m_progress = nullptr;
    wxButton* m_start = nullptr;
    int m_dragRow = -1;
};

/// Sub-orders by oid.
class CExportOrderCSVDlg : public CExportCSVDlg {
public:
    /// db: the trade database; null takes the program's, opened when needed.
    explicit CExportOrderCSVDlg(wxWindow* parent, CUserDB* db = nullptr);

private:
    CsvRowWriter MakeRowWriter() override;
    CUserDB* m_db;
};

/// Packages with their batch, by package id.
class CExportPackageCSVDlg : public CExportCSVDlg {
public:
    /// db: the trade database; null takes the program's, opened when needed.
    explicit CExportPackageCSVDlg(wxWindow* parent, CUserDB* db = nullptr);

private:
    CsvRowWriter MakeRowWriter() override;
    CUserDB* m_db;
};

/// Trades by tid.
class CExportTradeCSVDlg : public CExportCSVDlg {
public:
    /// db: the trade database; null takes the program's, opened when needed.
    explicit CExportTradeCSVDlg(wxWindow* parent, CUserDB* db = nullptr);

private:
    CsvRowWriter MakeRowWriter() override;
    CUserDB* m_db;
};

/// Exchange slips just built, in order; one empty key per slip.
class CExportExchangeCSVDlg : public CExportCSVDlg {
public:
    CExportExchangeCSVDlg(wxWindow* parent, std::vector<ExchangeSlipValues> slips);

private:
    CsvRowWriter MakeRowWriter() override;
    std::vector<ExchangeSlipValues> m_slips;
};
