// The per-note database work of the delivery-note print for 1,000 packages
// of three sub-orders on the encrypted trade database: the package read, its
// goods list with short titles, and the marking with its operation-log rows,
// next to raw prepared SQLite statements doing the same reads and writes in
// the same transactions.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "common/Log.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "printing/InvoiceNote.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <log4cpp/Priority.hh>
#include <sqlite3.h>

namespace {

constexpr int kPackages = 1000;

// Holds two databases with identical rows, one for each side of the comparison, so neither
// benchmark reads pages or updates rows that the other has already touched. The constructor sets
// the root folder before opening either of them.
struct Fixture {
    Fixture() : folder(daxbench::ProcessTempFolder("dax-invoice-note-bench"))
    {
        // Keeps messages below WARN out of the log, so writing them doesn't count in the timings.
        g_Logger.setPriority(log4cpp::Priority::WARN);
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        raw.Open(L"rawtrade", 1);
        for (CUserTradeDB* target : {&db, &raw}) {
            target->ExecDML("begin;");
            // N2 is left out on purpose of the comparison's data: each package has goods N1, N2
            // and N3, so one title lookup in three finds no row on both sides.
            target->ExecDML("insert into sub_title(num_iid,sub_title) values('N1','短衬衫'),"
                            "('N3','短帽子');");
            for (int i = 1; i <= kPackages; ++i)
                AddPackage(*target, i);
            target->ExecDML("commit;");
        }
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    // Writes one package and its three sub-orders so that the ids agree across the tables. For i =
    // 7 the tid is 5000000000007 and the oids are 5000000000007-1 to -3, listed in packageinfo and
    // repeated as rows of tradeorder and package_oid. The marking finds the orders to update
    // through those package_oid rows.
    static void AddPackage(CUserTradeDB& target, int i)
    {
        const std::string id = std::to_string(i);
        // The LL suffix is needed because the base number doesn't fit in 32 bits.
        const std::string tid = std::to_string(5000000000000LL + i);
        target.ExecDML("insert into packageinfo(id,dbflag,packagecode,waybill_code,receiver_name,"
                       "receiver_state,receiver_city,receiver_district,receiver_address,"
                       "receiver_mobile,tid,oidcount,oids,titles,num_iids,nums,outer_iids,"
                       "sku_property_names) values(" +
                       id + ",0,'P" + id + "','YT" + id +
                       "','张三','浙江省','杭州市','西湖区','文一路 1 号','13800000000','" + tid +
                       "',3,'" + tid + "-1," + tid + "-2," + tid +
                       "-3','衬衫,裤子,帽子','N1,N2,N3','1,2,1','A1,B2,C3','红,蓝,白');");
        for (int n = 1; n <= 3; ++n) {
            const std::string oid = tid + "-" + std::to_string(n);
            target.ExecDML("insert into tradeorder(tid,oid) values('" + tid + "','" + oid + "');");
            target.ExecDML("insert into package_oid(dbflag,package_id,oid,tid,batch_id) values(0," +
                           id + ",'" + oid + "','" + tid + "',1);");
        }
    }

    std::filesystem::path folder;
    CUserTradeDB db;
    CUserTradeDB raw;
};

// Filled on first use. Both benchmarks call it before their timing loop, so the inserts are not
// measured.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_InvoiceNotes(benchmark::State& state)
{
    CUserTradeDB& db = Shared().db;
    // Holds a reference to the database, which lives in the static fixture and so outlasts the
    // benchmark.
    const ShortTitleLookup lookup = [&db](const std::wstring& numIid) {
        return db.GetSubTitle(numIid);
    };
    // A zeroed time gives each note the same input and keeps reading the clock out of the
    // measurement.
    std::tm now{};
    for (auto _ : state)
        for (int i = 1; i <= kPackages; ++i) {
            // The result is dereferenced without a check, which relies on the loop using exactly
            // the ids 1 to kPackages that the fixture inserted.
            const auto package = db.LoadPackage(std::to_wstring(i));
            _tag_InvoicePrintTemplateFieldContent note;
            FillInvoiceFieldContent(*package, now, std::to_wstring(i), note);
            // The list isn't used afterwards, so DoNotOptimize keeps the compiler from dropping
            // the work of building it.
            benchmark::DoNotOptimize(BuildInvoiceGoodsList(note, 31, lookup));
            std::wstring error;
            if (!MarkInvoicePrinted(db, {i, L"2026-01-01 00:00:00", L"发货单", 1, L"P", false},
                                    error))
                state.SkipWithError("a mark failed");
        }
}
// The iteration count and the real-time option become part of the reported name, which main looks
// up as a string. Changing either here means changing it there.
BENCHMARK(BM_InvoiceNotes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Does the same work with statements prepared once and reused: s[0] reads the package, s[1] reads
// a short title, and s[2] to s[5] make the writes of the marking.
void BM_InvoiceNotesRawSqlite(benchmark::State& state)
{
    sqlite3* db = Shared().raw.handle();
    const char* texts[] = {
        "select * from packageinfo a left join batchpackage b on a.batch_id=b.id where a.id=?",
        "select sub_title from sub_title where num_iid=?",
        "update packageinfo set is_invoice_print=1,invoice_print_time=?,"
        "invoice_facesheet_templatename=?,invoice_facesheet_templateid=?,invoice_printer_name=? "
        "where id=?",
        "update tradeorder set printinvoice_flag=1,printinvoice_time=? where oid in (select oid "
        "from package_oid where package_id=?)",
        "insert into oper_log(tid,oid,packageid,opertype,desc,created) select tid,oid,'',?,'',? "
        "from package_oid where package_id=?",
        "insert into oper_log(tid,oid,packageid,opertype,desc,created) values('','',?,3,'',?)"};
    // Starting from null pointers keeps the final clean-up valid even for a statement that was not
    // prepared, as sqlite3_finalize accepts null.
    sqlite3_stmt* s[6] = {};
    for (int i = 0; i < 6; ++i)
        sqlite3_prepare_v2(db, texts[i], -1, &s[i], nullptr);
    const char* time = "2026-01-01 00:00:00";
    // Steps through all result rows, reading the first column so that the row is really used. The
    // reset is required before the next bind, because SQLite refuses to bind to a statement that
    // is still in progress.
    auto run = [](sqlite3_stmt* statement) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        sqlite3_reset(statement);
    };
    for (auto _ : state)
        for (int i = 1; i <= kPackages; ++i) {
            const std::string id = std::to_string(i);
            // SQLITE_TRANSIENT makes SQLite copy the text, since id is rebuilt in each round. The
            // literals and the time string outlive the statements, so those are bound as
            // SQLITE_STATIC without a copy.
            sqlite3_bind_text(s[0], 1, id.c_str(), -1, SQLITE_TRANSIENT);
            run(s[0]);
            for (const char* numIid : {"N1", "N2", "N3"}) {
                sqlite3_bind_text(s[1], 1, numIid, -1, SQLITE_STATIC);
                run(s[1]);
            }
            // The four writes of a package share one transaction, which gives one commit per
            // package and 1,000 per iteration.
            sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);
            sqlite3_bind_text(s[2], 1, time, -1, SQLITE_STATIC);
            sqlite3_bind_text(s[2], 2, "发货单", -1, SQLITE_STATIC);
            sqlite3_bind_int(s[2], 3, 1);
            sqlite3_bind_text(s[2], 4, "P", -1, SQLITE_STATIC);
            sqlite3_bind_int(s[2], 5, i);
            run(s[2]);
            sqlite3_bind_text(s[3], 1, time, -1, SQLITE_STATIC);
            sqlite3_bind_int(s[3], 2, i);
            run(s[3]);
            // This insert copies tid and oid from package_oid, so it adds three log rows per
            // package. The next statement adds one more with empty tid and oid, which makes four
            // rows per package and 4,000 per iteration.
            sqlite3_bind_int(s[4], 1, 3);
            sqlite3_bind_text(s[4], 2, time, -1, SQLITE_STATIC);
            sqlite3_bind_int(s[4], 3, i);
            run(s[4]);
            sqlite3_bind_text(s[5], 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s[5], 2, time, -1, SQLITE_STATIC);
            run(s[5]);
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
    for (sqlite3_stmt* statement : s)
        sqlite3_finalize(statement);
}
BENCHMARK(BM_InvoiceNotesRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    // These strings must match the registered names with their suffixes exactly.
    const double ours = reporter.Seconds("BM_InvoiceNotes/iterations:3/real_time");
    const double raw = reporter.Seconds("BM_InvoiceNotesRawSqlite/iterations:3/real_time");
    // The check avoids dividing by zero. The ratio is raw time over our time, so higher is better:
    // 2 s raw against 4 s ours prints 0.50.
    if (ours > 0 && raw > 0)
        std::printf("1,000 delivery notes' database work: raw time / our time = %.2f (at least "
                    "0.50)\n",
                    raw / ours);
    return 0;
}
