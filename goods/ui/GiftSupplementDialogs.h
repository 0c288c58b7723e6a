#pragma once

// The gift variants of the supplementary-order dialogs, opened by the trade
// list's gift panel with its default sender and express: each receiver gets
// a gift-site waybill and becomes a gift parcel of the gift database.
//
// CGiftSupplementDialog: one typed order. OK asks for the waybill under a
// progress window (the dialog stays responsive) and closes with OK once the
// parcel is stored; a refusal, or a waybill that could not be stored (named
// so it can be cancelled), is told in a box and the entries stay.
//
// CImportAddressTxtDlg: the receivers of a file, one order each, on the
// dialog's worker. A failed row shows "失败" with its reason in its preview
// line and the log, and stays waiting; the run goes on. "停止" also stops the
// call in flight. Rows are read and changed on the UI thread (see the base).

#include "db/GiftRecords.h"
#include "goods/GiftSupplementOrder.h"
#include "shipping/ui/ImportAddressTxtDlgBase.h"
#include "shipping/ui/InputSupplementDialog.h"

#include <functional>
#include <string>

class CUserDB;
class GiftSiteClient;

class CGiftSupplementDialog : public CInputSupplementDialog {
public:
    /// Runs the order's work (on a worker) while the user waits; the
    /// program's runner shows the platform-call progress window.
    using RunFn = std::function<void(wxWindow* parent, std::function<void(ManualResetEvent*)>)>;

    CGiftSupplementDialog(wxWindow* parent, const GiftExpressInfo& express,
                          const SenderInfo& sender);

    /// Replace the gift site and the gift database (tests do).
    void SetServices(GiftSiteClient& site, CUserDB& db)
    {
        m_site = &site;
        m_db = &db;
    }
    void SetRunFunction(RunFn run) { m_run = std::move(run); }
    /// The shop's user id for a nick (tests replace the account list).
    void SetUserIdFunction(std::function<std::wstring(const std::wstring&)> userIdOfNick)
    {
        m_userIdOfNick = std::move(userIdOfNick);
    }

    SenderInfo sender;
    GiftExpressInfo express;

protected:
    bool Apply() override;

private:
    GiftSiteClient* m_site;
    CUserDB* m_db;
    RunFn m_run;
    std::function<std::wstring(const std::wstring&)> m_userIdOfNick;
};

class CImportAddressTxtDlg : public CImportAddressTxtDlgBase {
public:
    CImportAddressTxtDlg(wxWindow* parent, const GiftExpressInfo& express,
                         const SenderInfo& sender);

    /// Replace the gift site and the gift database (tests do).
    void SetServices(GiftSiteClient& site, CUserDB& db)
    {
        m_site = &site;
        m_db = &db;
    }

    SenderInfo sender;
    GiftExpressInfo express;

protected:
    void ProcessRecords() override;

private:
    /// One row of the run; false past the list's end.
    bool ProcessRow(size_t position);

    GiftSiteClient* m_site;
    CUserDB* m_db;
};
