#pragma once

// CSpecialRefundOutputDlg: agrees the waiting refund applications of the
// given shops, lines in the order written; it stays open when done.

#include "search/ui/PlatformJobOutputDlg.h"

#include <string>
#include <vector>

class CSpecialRefundOutputDlg : public CPlatformJobOutputDlg {
public:
    CSpecialRefundOutputDlg(wxWindow* parent, std::vector<std::wstring> shopNicks,
                            const PlatformCallContext& context);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    std::vector<std::wstring> m_shopNicks;
};
