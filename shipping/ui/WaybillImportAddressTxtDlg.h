#pragma once

// CWaybillImportAddressTxtDlg: the receivers of an imported file each get an
// e-waybill of one template and become a one-package batch apiece (one batch
// stamp per run). The template is chosen at the first "开始补单" and kept for
// the dialog's life. A failed row shows "失败" with its reason in its
// preview line and the log, and stays waiting; the run goes on with the
// next row. new_package_ids (decimal ids of the stored packages, over all
// runs) is for the opener to print after OK.
//
// Threads: the task runs on the dialog's worker; rows are read and changed
// on the UI thread (see the base).

#include "net/PlatformCallContext.h"
#include "printing/ExpressPrintTemplate.h"
#include "shipping/SupplementWaybill.h"
#include "shipping/ui/ImportAddressTxtDlgBase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CUserDB;

class CWaybillImportAddressTxtDlg : public CImportAddressTxtDlgBase {
public:
    /// The e-waybill template chooser: the chosen id, none when cancelled.
    using ChooseTemplateFn = std::function<std::optional<int>(wxWindow* parent)>;

    CWaybillImportAddressTxtDlg(wxWindow* parent, CUserDB& db,
                                const PlatformCallContext& context = DefaultPlatformCallContext());

    void SetChooseTemplateFunction(ChooseTemplateFn choose)
    {
        m_chooseTemplate = std::move(choose);
    }
    /// The shop's user id for a nick (tests replace the account list).
    void SetUserIdFunction(std::function<std::wstring(const std::wstring&)> userIdOfNick)
    {
        m_userIdOfNick = std::move(userIdOfNick);
    }

    void OnStartStop() override;

    int template_id = 0;
    _tag_ExpressPrintTemplate express_template;
    /// UI thread.
    std::vector<std::wstring> new_package_ids;

protected:
    void ProcessRecords() override;

private:
    /// One row of the run; false past the list's end.
    bool ProcessRow(size_t position, const std::wstring& batchStamp);

    CUserDB& m_db;
    const PlatformCallContext& m_context;
    ChooseTemplateFn m_chooseTemplate;
    std::function<std::wstring(const std::wstring&)> m_userIdOfNick;
};
