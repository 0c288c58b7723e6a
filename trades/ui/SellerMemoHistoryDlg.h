#pragma once

// CSellerMemoHistoryDlg: fetches the seller-memo history of the ticked rows
// of a list under a progress bar with Stop; it closes itself when every row
// was reached. The opener reads Texts() afterwards (also after a stop: the
// rows reached) and writes them into its cells on the UI thread.

#include "search/ui/PlatformJobOutputDlg.h"
#include "trades/SellerMemoHistoryJob.h"

class CSellerMemoHistoryDlg : public CPlatformJobOutputDlg {
public:
    /// fetch: empty takes the platform's history over the context.
    CSellerMemoHistoryDlg(wxWindow* parent, std::vector<SellerMemoHistoryRow> rows,
                          const PlatformCallContext& context, SellerMemoHistoryFetch fetch = {});

    /// texts[i] belongs to the i-th row; read once the dialog ended.
    const std::vector<std::wstring>& Texts() const { return m_texts; }

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    std::vector<SellerMemoHistoryRow> m_rows;
    SellerMemoHistoryFetch m_fetch;
    std::vector<std::wstring> m_texts;
};
