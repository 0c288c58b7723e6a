/*
 * Hooks the partner's service into the batch print. CompleteNote uses the code already kept for
 * the package or obtains one by posting, then puts it into the current note. If the post fails,
 * the row is marked with the error and false is returned.
 */
#include "printing/ui/PelkInvoiceBatchPrintDlg.h"

#include "db/PackageBatchRecord.h"
#include "printing/PelkInvoicePost.h"

CPelkInvoiceBatchPrintDlg::CPelkInvoiceBatchPrintDlg(CUserDB& db, CPelkClient& client,
                                                     int templateId, const std::wstring& filter,
                                                     wxWindow* parent, CPrintHost* host,
                                                     const CPrinterLookup* lookup)
    : CInvoiceBatchPrintDlg(db, templateId, filter, parent, host, lookup), m_client(client)
{
}

std::wstring CPelkInvoiceBatchPrintDlg::TaskText(int row, int rowCount) const
{
    // Rows count from 0: row 0 of 12 reads "1/12".
    return std::to_wstring(row + 1) + L"/" + std::to_wstring(rowCount);
}

bool CPelkInvoiceBatchPrintDlg::CompleteNote(const PackageBatchRecord& package, int row)
{
    std::wstring code = package.package_ex;
    if (code.empty()) {
        std::wstring error;
        if (!PostInvoicePrintData(m_db, m_client, package, &ClosingEvent(), code, error)) {
            FailRow(row, error);
            return false;
        }
    }
    m_current.package_code = code;
    return true;
}
