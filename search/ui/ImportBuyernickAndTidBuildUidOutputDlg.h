#pragma once

// CImportBuyernickAndTidBuildUidOutputDlg: runs the buyer nick import on
// its worker (CBuyerNickUidImport); stays open with "关闭" when it ends.

#include "search/BuyerNickUidImport.h"
#include "search/ui/PlatformJobOutputDlg.h"

class CImportBuyernickAndTidBuildUidOutputDlg : public CPlatformJobOutputDlg {
public:
    CImportBuyernickAndTidBuildUidOutputDlg(wxWindow* parent, BuyerNickImportJob job,
                                            const PlatformCallContext& context);

    const BuyerNickImportJob& Job() const { return m_job; }

    // The job's steps, on the worker thread.
    void ImportRows();
    void CheckRow(const std::wstring& nick, const std::wstring& tid);
    void CheckByOrder(const std::wstring& nick, const std::wstring& tid);
    void CheckByNick(const std::wstring& nick);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    BuyerNickImportJob m_job;
    CBuyerNickUidImport m_import;
};
