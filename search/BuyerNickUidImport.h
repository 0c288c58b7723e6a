#pragma once

// Putting imported buyer nicks on the stored trades. For each row of the
// import file the platform gives the buyer's open uid, by order number and
// nick or by nick alone (under the program's application credentials), and
// the nick goes into buyer_nick of the matching trade and sub-order rows:
// those of the order, or every row whose stored nick ends in "[uid]".
// Runs on the import window's worker; reports one line per row through the
// sink and stops before the next row once stop is set.

#include "common/ImportMessages.h"
#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "net/CallErrorText.h"
#include "net/PlatformCallContext.h"

#include <string>

class ManualResetEvent;

inline constexpr const wchar_t* kBuyerNickImportTitle = L"导入买家旺旺+订单号检测订单";

struct BuyerNickImportJob {
    std::wstring filePath;
    int nickColumn = -1;
    int orderColumn = -1; ///< -1: no order column; the nick column again counts as none
};

class CBuyerNickUidImport {
public:
    /// cancel (may be null) goes to the platform calls.
    CBuyerNickUidImport(IJobSink& sink, const CStopEvent& stop, ManualResetEvent* cancel,
                        const PlatformCallContext& context);

    /// The job: its first line, the rows, "完成检测" or "退出检测" (also in
    /// status pane 0). Returns 0.
    int Run(const BuyerNickImportJob& job, const ImportMessageFn& showMessage);

    /// Reads the file again and checks each row after the title row.
    void ImportRows(const BuyerNickImportJob& job, const ImportMessageFn& showMessage);
    /// By order when there is an order number, else by nick.
    void CheckRow(const std::wstring& nick, const std::wstring& tid);
    void CheckByOrder(const std::wstring& nick, const std::wstring& tid);
    void CheckByNick(const std::wstring& nick);

private:
    /// The uid of the answer to the request; empty (and the reason in
    /// reason) when the call failed or the answer holds no uid.
    std::wstring AskUid(const std::wstring& request, std::wstring& reason);
    void ReportWrite(bool written, const std::wstring& what);

    IJobSink& m_sink;
    const CStopEvent& m_stop;
    ManualResetEvent* m_cancel;
    const PlatformCallContext& m_context;
    CCallErrorText m_errorText;
};
