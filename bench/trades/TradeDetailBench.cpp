// The detail views' reads and pages on the encrypted trade database:
//   build/bench/trades/dax_trades_bench
// One trade of 50 sub-orders, 10 packages and 200 log entries. The views'
// path (load the trade, its virtual number, packages and log, then build
// every page of both views) runs beside raw sqlite3 statements reading the
// same rows on the same connection; prints the throughput ratio.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"
#include "trades/OperLogPage.h"
#include "trades/PackagesPage.h"
#include "trades/TradeDetailData.h"
#include "trades/TradePages.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// Times two ways of reading one trade, both through the database that BenchDB fills on its first
// call and returns unchanged afterwards. BM_DetailViewPages goes through the loaders and page
// builders, while BM_RawStatements steps plain SQL and only adds up text lengths. Both keep their
// byte totals alive so the work cannot be optimised away. After the runs, main looks up each time
// by its registered name, prints the ratio, then closes the database before its folder is deleted.
constexpr int kOrders = 50;
constexpr int kPackages = 10;
constexpr int kLogRows = 200;
const std::wstring kTid = L"3000000000000001";
// A fixed time handed to the page builder in place of the clock, so this input is the same on
// every run.
const std::wstring kNow = L"2024-06-18 21:00:00";

TradeRecord BenchTrade()
{
    TradeRecord trade;
    trade.tid = kTid;
    trade.seller_nick = L"某某旗舰店";
    trade.buyer_nick = L"t**3";
    trade.encrypt_buyer_nick = L"AAHk5d-EAAeGwJedwSHpg8bT";
    trade.payment = L"2450.00";
    trade.post_fee = L"0.00";
    trade.receiver_name = L"张*";
    trade.receiver_state = L"浙江省";
    trade.receiver_city = L"杭州市";
    trade.receiver_district = L"西湖区";
    trade.receiver_address = L"文一西路**********";
    trade.receiver_mobile = L"*******5678";
    trade.created = L"2024-06-18 20:01:02";
    trade.pay_time = L"2024-06-18 20:01:30";
    trade.buyer_message = L"请尽快发货,谢谢! & 包装好一点";
    trade.seller_memo = L"送小样 <2>";
    trade.seller_flag = 1;
    trade.encrypt_receiver_address = L"1aCmGWp0y0DeT6mBpGzybHIgK3FAdQhPnibHcC";
    return trade;
}

// The id is the trade's id with 100 + index appended: index 7 gives 3000000000000001107. Both
// benches and the seeding call this again to get the same id, so it must depend on the index
// alone.
CTBOrderItem BenchOrder(int index)
{
    CTBOrderItem order;
    order.tid = kTid;
    order.oid = kTid + std::to_wstring(100 + index);
    order.title = L"夏季新款纯棉短袖T恤男士宽松 " + std::to_wstring(index);
    order.pic_path =
        L"https://img.example.com/bao/uploaded/i1/2200/O1CN01abcdefgh_!!0-item_pic.jpg";
    order.sku_properties_name = L"颜色分类:白色;尺码:XL";
    order.outer_iid = L"TX-" + std::to_wstring(index);
    order.price = L"49.00";
    order.num = 1;
    order.discount_fee = L"0.00";
    // Indexes 0, 10, 20, 30 and 40 get the refund status, so five of the 50 sub-orders differ from
    // the rest.
    order.refund_status = index % 10 == 0 ? L"WAIT_SELLER_AGREE" : L"NO_REFUND";
    order.status = L"WAIT_SELLER_SEND_GOODS";
    return order;
}

// Makes an SQL text literal without escaping, so the text must hold no apostrophe; the callers
// pass ids made of digits.
std::string Quoted(const std::wstring& text)
{
    return "'" + WideToUtf8A(text) + "'";
}

CUserTradeDB& BenchDB()
{
    static CUserTradeDB db;
    if (db.IsOpened())
        return db;
    // Set before Open, which is given a name and a number but no path. main deletes this same
    // folder at the end.
    SetDatabaseRootFolder(daxbench::ProcessTempFolder("dax-trades-bench"));
    db.Open(L"tbtrade", 1);
    // One transaction around the seeding, so the hundreds of inserts do not each pay for their own
    // commit.
    db.ExecDML("begin;");
    TradeRecord trade = BenchTrade();
    InsertTrade(db, L"", trade);
    for (int i = 0; i < kOrders; ++i) {
        CTBOrderItem order = BenchOrder(i);
        InsertOrder(db, L"", order);
    }
    // The packages below carry batch_id 1, so this row is what the raw statement's join finds for
    // them.
    db.ExecDML("insert into batchpackage(id,dbflag,name,created) values "
               "(1,0,'20240618第1批','2024-06-18 20:30:00');");
    for (int p = 1; p <= kPackages; ++p) {
        const std::string id = std::to_string(p);
        db.ExecDML("insert into packageinfo(id,batch_id,packagecode,oids,expressname,waybill_code,"
                   "express_print_time,invoice_print_time) values (" +
                   id + ",1,'P" + id + "','" + id + "','中通快递','7300000000" + id +
                   "','2024-06-18 20:40:00','2024-06-18 20:41:00');");
        // Package p takes sub-orders (p-1)*5 to p*5-1: package 2 takes 5 to 9. Ten packages of
        // five cover the 50 sub-orders exactly once, so the 5 has to follow kOrders / kPackages if
        // either changes.
        for (int o = (p - 1) * 5; o < p * 5; ++o)
            db.ExecDML("insert into package_oid(dbflag,package_id,tid,oid) values (0," + id + "," +
                       Quoted(kTid) + "," + Quoted(BenchOrder(o).oid) + ");");
    }
    // Log rows go round the sub-orders, four for each: sub-order 7 gets rows 7, 57, 107 and 157,
    // with operation types 1 to 4.
    for (int l = 0; l < kLogRows; ++l)
        db.ExecDML("insert into oper_log(tid,oid,opertype,desc,created) values (" + Quoted(kTid) +
                   "," + Quoted(BenchOrder(l % kOrders).oid) + "," + std::to_string(l % 7 + 1) +
                   ",'730000000012','2024-06-18 20:45:00');");
    db.ExecDML("commit;");
    // Stored with the same encrypted address that the view bench later passes to
    // FindStoredVirtualNumber.
    db.UpsertVirtualMobile(L"某某旗舰店", kTid, BenchTrade().encrypt_receiver_address, L"1005",
                           L"17100002222", 0, L"2024-06-20 20:00:00");
    return db;
}

void BM_DetailViewPages(benchmark::State& state)
{
    CUserTradeDB& db = BenchDB();
    const DetailPageSettings settings;
    const std::wstring oid = BenchOrder(7).oid;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto trade = db.LoadTradeWithOrders(kTid);
        // A missing or incomplete trade would make the pages cheap and the time meaningless. The
        // null test comes first because the size is read through the pointer, and the break is
        // needed because SkipWithError does not leave the loop.
        if (!trade || trade->orders.size() != kOrders) {
            state.SkipWithError("trade not loaded");
            break;
        }
        const auto number =
            FindStoredVirtualNumber(db, kTid, trade->trade.encrypt_receiver_address);
        bytes += BuildTradeViewTradePage(*trade, number, settings, kNow).size();
        PackageBatchRecords packages;
        db.LoadPackagesOfTid(kTid, packages);
        bytes += BuildTradePackagesPage(packages, *trade).size();
        std::vector<OperLogRow> rows;
        LoadOperLogRows(db, OperLogKey::Tid, kTid, rows);
        bytes += BuildOperLogPage(rows).size();

        // The order view reuses the trade loaded above; only its packages and log are read again,
        // now by sub-order id.
        bytes += BuildOrderViewTradePage(*trade, settings).size();
        bytes += BuildOrderViewOrderPage(*trade, oid, settings).size();
        PackageBatchRecords orderPackages;
        db.LoadPackagesOfOid(oid, orderPackages);
        bytes += BuildOrderPackagesPage(orderPackages, *trade, oid).size();
        std::vector<OperLogRow> orderRows;
        LoadOperLogRows(db, OperLogKey::Oid, oid, orderRows);
        bytes += BuildOperLogPage(orderRows).size();
    }
    benchmark::DoNotOptimize(bytes);
}
// The minimum time becomes part of the registered name, so changing it here means changing the
// name main looks up.
BENCHMARK(BM_DetailViewPages)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Steps a statement and touches every column's text, as a reader must.
size_t ReadAll(sqlite3* handle, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    size_t bytes = 0;
    // SQLite leaves the statement null on failure, so there is nothing to finalize.
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // Asked for before the length, because this call converts numbers to text and the byte
            // count then describes that text. A null column adds 0.
            sqlite3_column_text(statement, c);
            bytes += sqlite3_column_bytes(statement, c);
        }
    sqlite3_finalize(statement);
    return bytes;
}

void BM_RawStatements(benchmark::State& state)
{
    CUserTradeDB& db = BenchDB();
    const std::string tid = Quoted(kTid);
    const std::string oid = Quoted(BenchOrder(7).oid);
    // Ends inside an open parenthesis: each use appends its condition, the closing parenthesis and
    // the ordering.
    const std::string packages = "select p.*,b.name,b.created from packageinfo p left join "
                                 "batchpackage b on b.id=p.batch_id where p.id in (select "
                                 "package_id from package_oid where ";
    size_t bytes = 0;
    for (auto _ : state) {
        // These reads use the bare handle rather than the database's own methods, so the lock is
        // taken here, once for all seven statements.
        std::lock_guard lock(db.StatementLock());
        bytes += ReadAll(db.handle(), "select * from trade where tid=" + tid);
        bytes += ReadAll(db.handle(), "select * from tradeorder where tid=" + tid);
        bytes += ReadAll(db.handle(), "select * from virtualmobile where tid=" + tid);
        bytes += ReadAll(db.handle(), packages + "tid=" + tid + ") order by p.id");
        bytes += ReadAll(db.handle(), "select created,tid,oid,opertype,desc from oper_log where "
                                      "tid=" +
                                          tid + " order by id");
        bytes += ReadAll(db.handle(), packages + "oid=" + oid + ") order by p.id");
        bytes += ReadAll(db.handle(), "select created,tid,oid,opertype,desc from oper_log where "
                                      "oid=" +
                                          oid + " order by id");
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_RawStatements)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double views = reporter.Seconds("BM_DetailViewPages/min_time:1.000");
    const double raw = reporter.Seconds("BM_RawStatements/min_time:1.000");
    // Needs both times above zero, which also keeps the division valid. Throughput is the inverse
    // of time, hence raw over views: 1.2 ms raw against 2 ms for the views prints 0.60.
    if (views > 0 && raw > 0)
        std::printf("detail views / raw statements throughput = %.2f (at least 0.50); all pages "
                    "of both views %.2f ms (a tab change builds one: under 100 ms)\n",
                    raw / views, views * 1000);
    BenchDB().close();
    fs::remove_all(DatabaseRootFolder());
    return 0;
}
