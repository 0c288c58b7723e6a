#pragma once

// CPelkInvoiceBatchPrintDlg: the delivery-note print of the partner
// ("pelkplug"): before a package's first note its print data are posted to
// the partner's print-data service, whose code is kept in package_ex and
// printed in place of the package code (package_code); taskid reads
// "n/N". A printed note also counts as the package's waybill print. A failed
// post stops the run at that row, shown on red with the service's reason;
// "继续打印" posts it again. Everything else is CInvoiceBatchPrintDlg's.
//
// The client (its address and sign word set) outlives the window; the post
// runs on the worker and ends when the window closes.

#include "printing/ui/InvoiceBatchPrintDlg.h"

class CPelkClient;

class CPelkInvoiceBatchPrintDlg : public CInvoiceBatchPrintDlg {
public:
    CPelkInvoiceBatchPrintDlg(CUserDB& db, CPelkClient& client, int templateId,
                              const std::wstring& filter, wxWindow* parent = nullptr,
                              CPrintHost* host = nullptr, const CPrinterLookup* lookup = nullptr);

protected:
    std::wstring TaskText(int row, int rowCount) const override;
    bool CompleteNote(const PackageBatchRecord& package, int row) override;
    bool AlsoWaybillPrint() const override { return true; }

private:
    CPelkClient& m_client;
};
