// The e-waybill batch print of 1,000 packages (about 3.5 KB of print data
// each): building the task, writing it, and the exchange with the loopback
// print component, next to a websocketpp client sending the same bytes and
// getting the component's answer; then marking the 1,000 packages printed
// next to the same statements prepared in raw SQLite, one transaction per
// package.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "bench/printing/PrintComponentBenchClient.h"
#include "common/Base64.h"
#include "common/JsonWriteHelpers.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "printing/CaiNiaoPrintTask.h"
#include "printing/MarkWaybillPrinted.h"
#include "printing/TBCaiNiaoPrinterManage.h"
#include "tests/fakes/FakePrintComponent.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <log4cpp/Priority.hh>
#include <sqlite3.h>

namespace {

constexpr int kPackages = 1000;

// Two databases filled alike, so the program's marking and the raw SQLite marking each work on
// their own copy, plus the rows and the print component that the task benchmarks share.
struct Fixture {
    Fixture() : folder(daxbench::ProcessTempFolder("dax-waybill-print-bench"))
    {
        // Keeps messages below warning level from adding logging time to the measured calls.
        g_Logger.setPriority(log4cpp::Priority::WARN);
        // Has to come before the two opens, which are given only a name and no folder.
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        raw.Open(L"rawtrade", 1);
        for (CUserTradeDB* target : {&db, &raw}) {
            // Id 1 is the template that each package from AddPackage refers to in
            // express_facesheet_templateid.
            target->ExecDML("insert into custom_express_print_templates(id,state,name,cp_code,"
                            "template_url,printer_name,print_trade_keys,print_splitchar) "
                            "values(1,1,'t','YTO','http://tpl/1','面单机',176,',');");
            // One transaction for the whole fill: each package takes five inserts, so without it a
            // database would commit 5,000 times.
            target->ExecDML("begin;");
            for (int i = 1; i <= kPackages; ++i)
                AddPackage(*target, i);
            target->ExecDML("commit;");
        }
        // Uses the same codes and print data as the stored packages: row 1 has the code YT1 and
        // the data of PrintData(1).
        for (int i = 1; i <= kPackages; ++i)
            rows.push_back({i, L"YT" + std::to_wstring(i), PrintData(i), 1});
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    // The filler letter changes with the package (i = 1 gives B, i = 26 gives A) and the number is
    // embedded too, so no two packages have the same data. The JSON is about 3.5 KB; Base64 makes
    // it about a third longer.
    static std::wstring PrintData(int i)
    {
        const std::string json = "{\"encryptedData\":\"" + std::string(3400, 'A' + i % 26) +
                                 "\",\"signature\":\"sig\",\"templateURL\":\"http://t\","
                                 "\"data\":{\"recipient\":\"张三\",\"no\":" +
                                 std::to_string(i) + "}}";
        return Base64EncodeToString(json.data(), static_cast<long long>(json.size()));
    }
    // Gives package i one trade with two sub-orders: for i = 1, trade 5000000000001 with
    // sub-orders 5000000000001-1 and 5000000000001-2. The package_oid rows link them to the
    // package, and the raw marking statements find the sub-orders through these rows.
    static void AddPackage(CUserTradeDB& target, int i)
    {
        const std::string id = std::to_string(i);
        const std::string tid = std::to_string(5000000000000LL + i);
        target.ExecDML("insert into packageinfo(id,dbflag,waybill_code,oidcount,titles,nums,"
                       "outer_iids,sku_property_names,print_data,express_facesheet_templateid)"
                       " values(" +
                       id + ",0,'YT" + id + "',2,'衬衫,裤子','1,2','A1,B2','红,蓝','" +
                       WideToUtf8A(PrintData(i)) + "',1);");
        for (int n = 1; n <= 2; ++n) {
            const std::string oid = tid + "-" + std::to_string(n);
            target.ExecDML("insert into tradeorder(tid,oid) values('" + tid + "','" + oid + "');");
            target.ExecDML("insert into package_oid(dbflag,package_id,oid,tid,batch_id) values(0," +
                           id + ",'" + oid + "','" + tid + "',1);");
        }
    }

    std::filesystem::path folder;
    CUserTradeDB db;
    CUserTradeDB raw;
    std::vector<CaiNiaoPrintRow> rows;
    daxfake::FakePrintComponent component;
};

// Built on first use and kept until the program exits. Changes therefore carry over: the marks and
// log rows of one iteration are still there in the next.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// The task is built once, but each caller receives its own copy, which it may alter or move from
// without affecting the others.
Json::Value Task()
{
    static const Json::Value task = [] {
        CaiNiaoPrintTaskOptions options;
        options.taskId = "20260101000000000";
        return BuildCaiNiaoPrintTask(Shared().db, Shared().rows, options);
    }();
    return task;
}

void BM_BuildTask(benchmark::State& state)
{
    CaiNiaoPrintTaskOptions options;
    options.taskId = "20260101000000000";
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildCaiNiaoPrintTask(Shared().db, Shared().rows, options));
}
BENCHMARK(BM_BuildTask)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Only turning the finished request into text is timed. main subtracts this figure from the
// client's, because Print writes the request as well as sending it.
void BM_WriteTask(benchmark::State& state)
{
    Json::Value request(Json::objectValue);
    request["cmd"] = "print";
    request["requestID"] = "1";
    request["task"] = Task();
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValueToUtf8Text(request));
}
BENCHMARK(BM_WriteTask)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PrintTaskClient(benchmark::State& state)
{
    CTBCaiNiaoPrinterManage client;
    if (client.Connect(Shared().component.Url().c_str()) != 1) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        // Print takes the task over, so each iteration needs a fresh copy; copying 1,000 documents
        // is kept out of the measured time.
        state.PauseTiming();
        Json::Value task = Task();
        state.ResumeTiming();
        if (client.Print(std::move(task), 0) != 1)
            state.SkipWithError("the task was refused");
    }
}
BENCHMARK(BM_PrintTaskClient)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The request is written once before the loop, so an iteration covers only sending the text and
// receiving the answer, which has to contain "success".
void BM_PrintTaskWebsocketpp(benchmark::State& state)
{
    PrintComponentBenchClient client(Shared().component.Url());
    Json::Value request(Json::objectValue);
    request["cmd"] = "print";
    request["requestID"] = "1766000000123";
    request["task"] = Task();
    request["version"] = "1.0";
    const std::string text = JsonValueToUtf8Text(request);
    for (auto _ : state)
        if (client.Exchange(text).find("success") == std::string::npos)
            state.SkipWithError("the task was refused");
}
BENCHMARK(BM_PrintTaskWebsocketpp)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// One iteration marks all 1,000 packages, one call for each, so the reported time is for the whole
// batch.
void BM_MarkPackages(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 1; i <= kPackages; ++i)
            if (!MarkWaybillPrinted(Shared().db, i, L"2026-01-01 00:00:00"))
                state.SkipWithError("a mark failed");
}
BENCHMARK(BM_MarkPackages)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The reference for BM_MarkPackages: the statements are prepared once on the second database's own
// handle, then run for each package inside its own transaction.
void BM_MarkPackagesRawSqlite(benchmark::State& state)
{
    sqlite3* db = Shared().raw.handle();
    // For each package these update its own row and its two sub-orders, then add a log row for
    // each sub-order and one for the package itself, so an iteration adds 3,000 log rows.
    const char* texts[] = {
        "update packageinfo set is_express_print=1,express_print_time=? where id=?",
        "update tradeorder set printexpress_flag=1,printexpress_time=? where oid in (select oid "
        "from package_oid where package_id=?)",
        "insert into oper_log(tid,oid,packageid,opertype,desc,created) select tid,oid,'' as "
        "packageid,'2' as opertype,'' as desc,? as created from package_oid where package_id=?",
        "insert into oper_log(tid,oid,packageid,opertype,desc,created) values('','',?,2,'',?)"};
    sqlite3_stmt* statements[4] = {};
    for (int i = 0; i < 4; ++i)
        sqlite3_prepare_v2(db, texts[i], -1, &statements[i], nullptr);
    const std::string time = "2026-01-01 00:00:00";
    for (auto _ : state)
        for (int i = 1; i <= kPackages; ++i) {
            const std::string id = std::to_string(i);
            sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);
            for (int s = 0; s < 4; ++s) {
                // The first three statements take the time and then the package id; the fourth
                // takes them the other way round.
                const bool idFirst = s == 3;
                sqlite3_bind_text(statements[s], 1, idFirst ? id.c_str() : time.c_str(), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(statements[s], 2, idFirst ? time.c_str() : id.c_str(), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_step(statements[s]);
                // SQLite refuses to bind new values to a statement that has been stepped and not
                // reset, so the next package depends on this.
                sqlite3_reset(statements[s]);
            }
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
    for (sqlite3_stmt* statement : statements)
        sqlite3_finalize(statement);
}
BENCHMARK(BM_MarkPackagesRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A ratio above 1 means our code was faster: 30 ms against a reference of 24 ms prints 0.80.
// Nothing is printed unless both times are above zero, and the target is only shown, without
// affecting the exit code.
void PrintRatio(const daxbench::RatioReporter& reporter, const char* what, const char* ours,
                const char* reference, double target)
{
    const double mine = reporter.Seconds(ours);
    const double theirs = reporter.Seconds(reference);
    if (mine > 0 && theirs > 0)
        std::printf("%s: reference time / our time = %.2f (at least %.2f)\n", what, theirs / mine,
                    target);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names must match the registrations exactly: Iterations(10) adds "/iterations:10" and
    // UseRealTime() adds "/real_time".
    PrintRatio(reporter, "print task of 1,000 documents (Print incl. writing vs websocketpp)",
               "BM_PrintTaskClient/iterations:10/real_time",
               "BM_PrintTaskWebsocketpp/iterations:10/real_time", 0.8);
    const double print = reporter.Seconds("BM_PrintTaskClient/iterations:10/real_time");
    const double write = reporter.Seconds("BM_WriteTask/iterations:10/real_time");
    const double reference = reporter.Seconds("BM_PrintTaskWebsocketpp/iterations:10/real_time");
    // Leaves the writing out of our side, since the reference sends text written beforehand. With
    // Print at 50 ms, writing at 20 ms and the reference at 24 ms, the ratio is 24 / 30 = 0.80.
    // The first condition keeps the divisor above zero.
    if (print > write && reference > 0)
        std::printf("print task, written request to answer: ratio = %.2f (at least 0.80)\n",
                    reference / (print - write));
    PrintRatio(reporter, "marking 1,000 packages", "BM_MarkPackages/iterations:3/real_time",
               "BM_MarkPackagesRawSqlite/iterations:3/real_time", 0.5);
    return 0;
}
