/*
 * Turns a filter into a list of package rows and supplies the frame, database opening, log heads
 * and transaction wrapper that the package jobs are built from. A job passes its work to
 * RunPackageTask as the body; inside it, the job opens the database, selects its rows and loops
 * over them. The rows are copied out before the job sees them, so it can update packageinfo while
 * looping.
 */
#include "shipping/PackageTaskRows.h"

#include "common/TextConversion.h"
#include "db/UserDB.h"

namespace {

// The order is fixed: SelectPackageTaskRows reads these by position, from 0 for id to 17 for
// dbflag. A column put in the middle would shift all the reads after it.
constexpr const wchar_t* kColumns =
    L"id,type,cp_code,waybill_code,buyer_nick,seller_nick,receiver_name,receiver_mobile,"
    L"tidcount,tid,tidex,oidcount,oids,packagecode,cainiao_username,cainiao_userid,"
    L"is_consign,dbflag";

std::wstring Text(CppSQLite3Table& table, int field)
{
    // A null field is read as an empty text.
    return Utf8ToWide(table.getStringField(field, ""));
}

} // namespace

std::vector<PackageTaskRow> SelectPackageTaskRows(CUserDB& db, std::wstring_view filter,
                                                  RemovedPackages removed)
{
    std::wstring sql = std::wstring(L"select ") + kColumns + L" from packageinfo";
    // With Skipped and "id in (1,2)" the clause becomes "dbflag=0 and (id in (1,2))"; with
    // Included it is just "(id in (1,2))". The brackets keep an "or" inside a filter from getting
    // round the dbflag test.
    std::wstring where = removed == RemovedPackages::Skipped ? L"dbflag=0" : L"";
    if (!filter.empty())
        where += (where.empty() ? L"(" : L" and (") + std::wstring(filter) + L")";
    if (!where.empty())
        sql += L" where " + where;
    sql += L" order by id;";

    std::vector<PackageTaskRow> rows;
    CppSQLite3Table table = db.GetTableWide(sql);
    rows.reserve(table.numRows());
    for (int row = 0; row < table.numRows(); ++row) {
        // The table's field getters read the current row, so this has to come before them.
        table.setRow(row);
        PackageTaskRow& task = rows.emplace_back();
        CPackageInfo& info = task.info;
        info.id = table.getIntField(0, 0);
        info.type = table.getIntField(1, 0);
        info.cp_code = Text(table, 2);
        info.waybill_code = Text(table, 3);
        info.buyer_nick = Text(table, 4);
        info.seller_nick = Text(table, 5);
        info.receiver_name = Text(table, 6);
        info.receiver_mobile = Text(table, 7);
        info.tidcount = table.getIntField(8, 0);
        info.tid = Text(table, 9);
        info.tidex = Text(table, 10);
        info.oidcount = table.getIntField(11, 0);
        info.oids = Text(table, 12);
        info.packagecode = Text(table, 13);
        info.cainiao_username = Text(table, 14);
        info.cainiao_userid = Text(table, 15);
        task.isConsign = table.getIntField(16, 0);
        task.dbflag = table.getIntField(17, 0);
    }
    return rows;
}

std::wstring PackageHead(int rowNumber, const CPackageInfo& package)
{
    return L"序号：" + std::to_wstring(rowNumber) + L"\t包裹号:" + package.packagecode;
}

std::wstring PackageCountsText(const CPackageInfo& package)
{
    return L"\t买家旺旺:" + package.buyer_nick + L"\t交易数:" + std::to_wstring(package.tidcount) +
           L" 订单数:" + std::to_wstring(package.oidcount);
}

std::wstring LongPackageHead(int rowNumber, const CPackageInfo& package)
{
    return PackageHead(rowNumber, package) + PackageCountsText(package);
}

// The statements must end with their own semicolon, as the commit is joined straight on, and must
// not begin a transaction, because SQLite does not nest them.
bool RunInOneTransaction(CUserDB& db, const std::wstring& statements)
{
    // A statement that fails inside rolls the whole text back (ExecDML).
    return db.ExecDMLWide(L"begin transaction;" + statements + L"commit;") >= 0;
}

int RunPackageTask(IJobSink& sink, const CStopEvent& stop, const PackageTaskFrame& frame,
                   const std::function<int()>& body)
{
    sink.Log(LogSeverity::Info, frame.begin);
    const int result = body();
    // Read once, so that the log line, the status text and the return value agree even if the stop
    // is set meanwhile. A stop that comes during the last package still counts as stopped.
    const bool stopped = stop.IsSet();
    const wchar_t* last = stopped ? frame.stopped : frame.done;
    sink.Log(LogSeverity::Info, last);
    sink.SetStatus(0, last);
    return stopped && frame.zeroWhenStopped ? 0 : result;
}

CUserDB* OpenPackageTaskDB(IJobSink& sink, const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (db == nullptr)
        sink.Log(LogSeverity::Error, L"打开订单数据库失败");
    return db;
}
