#pragma once

// The batch seller memo and flag changes at the platform, one call per
// order number: from an import file whose columns the user mapped, and from
// typed order numbers (a change, or an append to historical orders). Each
// job runs on its output window's worker thread, reports one line per order
// through the sink, stops before the next order once stop is set (cancel
// also ends the running call's retry waits), and finally reports the shop's
// pending call counts. What the platform accepted from an import file is
// stored in the local trade rows; the typed jobs write nothing locally.

#include "common/CsvSplitter.h"
#include "common/ImportMessages.h"
#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "net/PlatformCallContext.h"
#include "search/SellerFlagChoices.h"

#include <string>
#include <string_view>
#include <vector>

class ManualResetEvent;

inline constexpr const wchar_t* kSellerMemoTitle = L"修改订单备注";
inline constexpr const wchar_t* kSellerMemoAppendTitle = L"追加历史订单备注";
inline constexpr const wchar_t* kStopTaskLine = L"取消任务";

/// The memo import: the parameter dialog's choices.
struct SellerMemoImportJob {
    std::wstring shopNick;
    int orderColumn = -1;
    int memoColumn = -1; ///< -1: every memo is empty
    int flag = kSellerFlagUnchanged;
    bool append = false; ///< through the memo append, with a flag of at least 1
    std::wstring filePath;
    std::wstring operatorId; ///< the shop's user id, sent with appends
};

/// The typed change and the append: one memo and flag for every order number.
struct TypedSellerMemoJob {
    std::wstring shopNick;
    std::wstring memo;
    std::vector<std::wstring> orderNumbers; ///< empty entries are skipped
    int flag = kSellerFlagUnchanged;
    std::wstring operatorId; ///< appends only
};

/// What every job reports to and watches.
struct SellerMemoRun {
    IJobSink& sink;
    const CStopEvent& stop;
    ManualResetEvent* cancel; ///< handed to the platform calls
    const PlatformCallContext& context;
};

/// Typed or pasted order numbers: "，", tab and every line break (CR, LF,
/// and the Unicode line and paragraph separators) count as ",", and each
/// piece between commas is trimmed (empty pieces stay).
std::vector<std::wstring> SplitTypedOrderNumbers(std::wstring_view text);

/// A platform order number: ASCII digits only, without a leading zero, that
/// fit the platform's 64-bit id. Two numbers glued together do not.
bool IsOrderNumberText(std::wstring_view text);

/// Reads the file again and changes the order of every row after the title
/// row. With append set, a flag of 0 or below becomes 1 in job (for the rest
/// of the run). showMessage gets the importer's messages. Returns 0.
int RunImportSellerMemoJob(SellerMemoImportJob& job, const ImportMessageFn& showMessage,
                           const SellerMemoRun& run);
/// One memo change per order number. Returns 0.
int RunTypedSellerMemoJob(const TypedSellerMemoJob& job, const SellerMemoRun& run);
/// One memo append per order number; a negative flag is sent as 0. Returns 0.
int RunHistorySellerMemoAppendJob(const TypedSellerMemoJob& job, const SellerMemoRun& run);
