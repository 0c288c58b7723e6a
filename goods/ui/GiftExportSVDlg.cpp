/*
 * Exports gift parcels to a CSV file from the worker of a progress dialog. The UI thread first
 * fills the column list from the template, then the base class carries on, and RunJob works from
 * copies of the path, columns and ids. Progress and the closing message travel back to the UI
 * thread, and the destructor stops the job before the members it reads are gone.
 */
#include "goods/ui/GiftExportSVDlg.h"

#include "common/FilePath.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"
#include "goods/GiftExportJob.h"

#include <wx/msgdlg.h>

CGiftExportSVDlg::CGiftExportSVDlg(wxWindow* parent, const wxString& title, std::wstring path,
                                   std::vector<std::wstring> ids)
    : CProgressDlg(title, static_cast<long long>(ids.size()), parent), m_path(std::move(path)),
      m_ids(std::move(ids)),
      m_message([this](const wxString& message, const wxString& caption, long style) {
          wxMessageBox(message, caption, style, this);
      }),
      m_link(CWindowLink::Create(this))
{
    AllowStop();
}

CGiftExportSVDlg::~CGiftExportSVDlg()
{
    // The job reads this dialog's members.
    Stop();
}

void CGiftExportSVDlg::OnDialogConstructed()
{
    const std::filesystem::path templatePath =
        m_templatePath.empty() ? GiftExportTemplatePath() : m_templatePath;
    // m_fields has to be complete before the base class continues, because RunJob reads it without
    // a lock. A template problem is only reported; the export still goes ahead.
    ShowTemplateProblem(LoadOrCreateGiftExportTemplate(templatePath, m_fields));
    CProgressDlg::OnDialogConstructed();
}

void CGiftExportSVDlg::ShowTemplateProblem(const GiftTemplateOutcome& outcome)
{
    wxString message;
    if (outcome.load == GiftTemplateLoad::Unparsable)
        message = L"配置文件解析出错";
    else if (outcome.load == GiftTemplateLoad::Foreign)
        message = L"该文件不是自定义导出csv文件的配置文件";
    else
        return;
    // When the unusable template was renamed, its new name is added so that the user can find the
    // old settings.
    if (!outcome.setAside.empty())
        message += wxString::Format(L"\n原文件已改名为%s",
                                    wxString(Utf8ToWide(outcome.setAside.string())));
    m_message(message, L"提示", wxOK | wxICON_INFORMATION);
}

int CGiftExportSVDlg::RunJob()
{
    CUserDB* db = m_db;
    if (!db && EnsureGiftDBOpen())
        db = &g_GiftDB;
    GiftExportRequest request;
    request.path = Utf8Path(m_path);
    request.fields = m_fields;
    request.ids = m_ids;
    // Keeps this value when there is no database, so the log line says failed; the message chain
    // tests db first and therefore names the real cause.
    CsvExportResult result = CsvExportResult::CannotCreate;
    const size_t total = m_ids.size();
    size_t exported = 0;
    if (db) {
        const int range = Range();
        size_t shown = 0;
        // Whole percents only: each step waits for the UI thread.
        result = RunGiftExport(request, *db, StopRequest(), [&](size_t done) {
            exported = done;
            // With 250 parcels, 1 and 2 done give 100 and 200, both under 250, and are skipped; 3
            // gives 300 and moves the bar. The last parcel passes whatever the step.
            if (done != total && (done - shown) * 100 < total)
                return;
            shown = done;
            SetProgressPos(static_cast<int>(done * static_cast<size_t>(range) / total));
        });
    }
    std::wstring message;
    long icon = wxICON_ERROR;
    if (!db)
        message = L"无法打开礼品数据库";
    else if (result == CsvExportResult::CannotCreate)
        message = L"无法创建文件" + m_path;
    else if (result == CsvExportResult::WriteFailed)
        message = L"写入文件" + m_path + L"失败，文件不完整";
    else if (result == CsvExportResult::Stopped) {
        // The partial file stays; the seller must not take it for the whole export.
        message = L"导出已取消：文件" + m_path + L"只有前" + std::to_wstring(exported) +
                  L"个勾选的包裹（共" + std::to_wstring(total) + L"个），不是完整的导出";
        icon = wxICON_WARNING;
    } else
        return 1;
    LogError("gift export to %s %s", WideToUtf8A(m_path).c_str(),
             result == CsvExportResult::Stopped ? "stopped" : "failed");
    // The box is shown on the UI thread; the job waits for it unless the
    // dialog is being stopped.
    SendToWindow(
        m_link,
        [message, icon](wxWindow& window) {
            // m_link was created from this dialog, which is what makes the cast valid.
            static_cast<CGiftExportSVDlg&>(window).m_message(wxString(message), L"提示",
                                                             wxOK | icon);
            return 0L;
        },
        &QuitEvent());
    return 0;
}
