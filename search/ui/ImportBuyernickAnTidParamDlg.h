#pragma once

// CImportBuyernickAnTidParamDlg: chooses the file of buyer nicks and the
// nick column (required) and order-number column (optional). Its results
// are read after wxID_OK.

#include "search/BuyerNickUidImport.h"
#include "search/ui/ImportFileParamDlg.h"

class CImportBuyernickAnTidParamDlg : public CImportFileParamDlg {
public:
    static constexpr int kNickColumnId = 16390;
    static constexpr int kOrderColumnId = 16391;

    explicit CImportBuyernickAnTidParamDlg(wxWindow* parent);

    /// The file and the columns as the job takes them (valid after wxID_OK).
    const BuyerNickImportJob& Result() const { return m_result; }
    const std::wstring& NickColumnTitle() const { return m_nickTitle; }
    const std::wstring& OrderColumnTitle() const { return m_orderTitle; }

    wxChoice* NickColumnList() const { return m_nickColumns; }
    wxChoice* OrderColumnList() const { return m_orderColumns; }

protected:
    void AddItems(CDTaskPanelGroup& group) override;
    void OnFileChosen() override;
    void OnStart() override;

private:
    BuyerNickImportJob m_result;
    std::wstring m_nickTitle;
    std::wstring m_orderTitle;
    wxChoice* m_nickColumns = nullptr;
    wxChoice* m_orderColumns = nullptr;
};
