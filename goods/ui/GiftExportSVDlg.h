#pragma once

// CGiftExportSVDlg ("导出信息"): exports gift parcels of the gift list to a
// CSV file under a progress bar. On opening it loads the column template
// beside the program (writing the default one first when none can be used),
// then its worker writes the file; it closes by itself when the file is
// written. "取消" stops the export before its next parcel and a message says
// how many parcels the partial file holds; a file that cannot
// be created is named in a message and the dialog stays open for "关闭".
// UI thread, but for the job.

#include "goods/GiftExportTemplate.h"
#include "ui/ProgressDlg.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CUserDB;

class CGiftExportSVDlg : public CProgressDlg {
public:
    using MessageFunction =
        std::function<void(const wxString& message, const wxString& caption, long style)>;

    /// path: the file the user chose; ids: the package ids of the ticked
    /// rows, in list order.
    CGiftExportSVDlg(wxWindow* parent, const wxString& title, std::wstring path,
                     std::vector<std::wstring> ids);
    ~CGiftExportSVDlg() override;

    /// The gift database; without one the program's, opened when needed.
    void SetDatabase(CUserDB* db) { m_db = db; }
    /// The template file; without one "giftexportcsv.xml" beside the program.
    void SetTemplatePath(std::filesystem::path path) { m_templatePath = std::move(path); }
    void SetMessageFunction(MessageFunction function) { m_message = std::move(function); }

    /// The template items in file order, once the dialog was shown.
    const std::vector<GiftExportField>& Fields() const { return m_fields; }

protected:
    void OnDialogConstructed() override;
    int RunJob() override;

private:
    void ShowTemplateProblem(const GiftTemplateOutcome& outcome);

    std::wstring m_path;
    std::vector<GiftExportField> m_fields;
    std::vector<std::wstring> m_ids;
    CUserDB* m_db = nullptr;
    std::filesystem::path m_templatePath;
    MessageFunction m_message;
    WindowLinkPtr m_link;
};
