#pragma once

// What the package task jobs share: the selection of the packages a filter
// names, with the state columns they test, and the heads of their log lines.

#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "db/PackageInfo.h"
#include "net/PlatformCallContext.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CUserDB;

/// A selected package with the columns the jobs test besides the record.
struct PackageTaskRow {
    CPackageInfo info;
    int isConsign = 0;
    int dbflag = 0;
};

enum class RemovedPackages { Skipped, Included };

/// The packages matching the filter (all when it is empty), lowest id first;
/// removed ones (dbflag 1) only when included.
std::vector<PackageTaskRow> SelectPackageTaskRows(CUserDB& db, std::wstring_view filter,
                                                  RemovedPackages removed);

/// "序号：N\t包裹号:CODE"
std::wstring PackageHead(int rowNumber, const CPackageInfo& package);
/// The head + "\t买家旺旺:NICK\t交易数:T 订单数:O"
std::wstring LongPackageHead(int rowNumber, const CPackageInfo& package);
/// "\t买家旺旺:NICK\t交易数:T 订单数:O", the tail of the long head.
std::wstring PackageCountsText(const CPackageInfo& package);

/// Runs the statements as one transaction: true when all took effect, false
/// (and none did) otherwise.
bool RunInOneTransaction(CUserDB& db, const std::wstring& statements);

/// The frame of a package task window's job: `begin`, the body, then
/// `stopped` or `done` (also in status pane 0). The body's result, or 0 when
/// stopped and `zeroWhenStopped`.
struct PackageTaskFrame {
    const wchar_t* begin;
    const wchar_t* done;
    const wchar_t* stopped;
    bool zeroWhenStopped;
};
int RunPackageTask(IJobSink& sink, const CStopEvent& stop, const PackageTaskFrame& frame,
                   const std::function<int()>& body);

/// The context's trade database; null, after the error line "打开订单数据库失败",
/// when it cannot be opened.
CUserDB* OpenPackageTaskDB(IJobSink& sink, const PlatformCallContext& context);
