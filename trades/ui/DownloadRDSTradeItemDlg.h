#pragma once

// CDownloadRDSTradeItemDlg: downloads the shops' changed trades from the
// vendor's trade relay, newest line on top; it stays open when done.

#include "search/ui/PlatformJobOutputDlg.h"

#include <string>
#include <vector>

class CDownloadRDSTradeItemDlg : public CPlatformJobOutputDlg {
public:
    CDownloadRDSTradeItemDlg(wxWindow* parent, std::vector<std::wstring> shopNicks,
                             const PlatformCallContext& context);

protected:
    void OnPrepare() override;
    int RunJob() override;

private:
    std::vector<std::wstring> m_shopNicks;
};
