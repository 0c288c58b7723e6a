#pragma once

// CLogisticsSendFromCSVDlgBase: the editable waybill list. The user imports a
// file (job 258 reads it on the worker), maps its columns onto the list's
// waybill, order and sub-order columns, corrects cells in place and starts
// the send run (job 259), which consigns row by row and shows each row's
// result in the list; a failed row keeps its reason in its preview line.
// The derived dialogs choose the title and whether rows are sent or re-sent.
//
// Threads: the widgets, the records and the file's rows belong to the UI
// thread. The worker reaches them only through SendToWindow (reading a row,
// writing its outcome, adding records, message boxes), so a cell being edited
// is never read half-changed. The run state is shared atomically.

#include "common/CsvSplitter.h"
#include "common/ManualResetEvent.h"
#include "net/PlatformCallContext.h"
#include "shipping/WaybillListSend.h"
#include "ui/DReportDlgBase.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CLogisticsRecord;
class CLogisticsReportCtrl;
class CXTPReportRecordItemText;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;

class CLogisticsSendFromCSVDlgBase : public CDReportDlgBase {
public:
    static constexpr int kStartId = 1;
    static constexpr int kPathId = 1233;
    static constexpr int kImportId = 1320;
    static constexpr int kWaybillColumnId = 1351;
    static constexpr int kOrderColumnId = 1352;
    static constexpr int kSubOrderColumnId = 1350;
    static constexpr int kSkipHeaderId = 1357;
    static constexpr int kShopId = 1331;
    static constexpr int kCompanyId = 1360;

    enum RunState : int { kIdle = 1, kLoading = 2, kLoaded = 3, kSending = 4 };

    /// Shows a message box: the text and the wx icon flag (UI thread).
    using MessageFn = std::function<void(const std::wstring& text, long icon)>;
    /// The open-file dialog: the chosen path, empty when cancelled.
    using ChooseFileFn = std::function<std::wstring()>;

    /// shops: the nicks of the active trade shops, listed after the all-shops entry.
    CLogisticsSendFromCSVDlgBase(wxWindow* parent, std::vector<std::wstring> shops,
                                 const PlatformCallContext& context);
    ~CLogisticsSendFromCSVDlgBase() override;

    void EndModal(int code) override;
    bool Destroy() override;

    /// Replace the message boxes and the open-file dialog (tests do).
    void SetMessageFunction(MessageFn show) { m_showMessage = std::move(show); }
    void SetChooseFileFunction(ChooseFileFn choose) { m_chooseFile = std::move(choose); }

    int GetRunState() const { return m_runState.load(); }
    wxButton* StartButton() const { return m_start; }
    wxButton* ImportButton() const { return m_import; }
    wxTextCtrl* PathBox() const { return m_path; }
    wxChoice* WaybillColumnChoice() const { return m_waybillColumn; }
    wxChoice* OrderColumnChoice() const { return m_orderColumn; }
    wxChoice* SubOrderColumnChoice() const { return m_subOrderColumn; }
    wxCheckBox* SkipHeaderBox() const { return m_skipHeader; }
    wxComboBox* ShopBox() const { return m_shop; }
    wxComboBox* CompanyBox() const { return m_company; }
    CLogisticsReportCtrl* List() const { return m_list; }
    /// The list's records in list order.
    std::vector<CLogisticsRecord*> Records() const;

    // Command handlers (UI thread).
    void OnStartStop();
    void OnImportFile();
    void OnWaybillColumnChanged();
    void OnOrderColumnChanged();
    void OnSubOrderColumnChanged();
    void OnSkipHeaderClicked();

protected:
    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

    /// Send or re-send: the platform call each row makes.
    virtual ConsignMode Mode() const = 0;
    /// Called on the worker once after each send run.
    virtual void OnSendFinished() {}

private:
    void LoadFile();
    /// Fills the list from the file's rows; the number of file rows, 0 when
    /// they cannot fill it.
    size_t LoadRows(const CsvRowList& rows);
    void SendRun();
    /// One record of the run: false past the list's end.
    bool SendRow(size_t position, const std::wstring& shopText, const std::wstring& companyCode);
    /// A message box shown for the worker; it waits for the answer.
    void ShowBoxFromWorker(const std::wstring& text, long icon);
    void ShowBox(const std::wstring& text, long icon);
    /// Sets one list column of every record from a file column (-1: empty).
    void ApplyFileColumn(CXTPReportRecordItemText CLogisticsRecord::*item, int column);
    void EnableRunControls();

    std::vector<std::wstring> m_shops;
    const PlatformCallContext& m_context;
    WindowLinkPtr m_link;
    MessageFn m_showMessage;
    ChooseFileFn m_chooseFile;
    std::wstring m_filePath;
    CsvRowList m_rows; // the loaded file's rows; UI thread
    std::atomic<int> m_runState{kIdle};
    ManualResetEvent m_stop;  // "停止": the run ends after the current row
    ManualResetEvent m_close; // the dialog closes: the current call is abandoned too

    wxButton* m_start = nullptr;
    wxButton* m_import = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxChoice* m_waybillColumn = nullptr;
    wxChoice* m_orderColumn = nullptr;
    wxChoice* m_subOrderColumn = nullptr;
    wxCheckBox* m_skipHeader = nullptr;
    wxComboBox* m_shop = nullptr;
    wxComboBox* m_company = nullptr;
    CLogisticsReportCtrl* m_list = nullptr;
};
