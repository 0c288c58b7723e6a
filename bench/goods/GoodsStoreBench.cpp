// Storing a shop's goods as the goods download does, on the encrypted goods
// database:
//   build/bench/goods/dax_goods_bench
// 20,000 goods in 100 pages of 200, each good looked up by num_iid and
// inserted, one transaction per page: once through the download's own page
// handling (answer members read into records, statements built as text, a
// log line per good), once as the same lookups and inserts through raw
// prepared statements in the same transactions. Prints raw / ours.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "common/JsonParse.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/UserStockDB.h"
#include "goods/GoodsDownload.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPages = 100;
constexpr int kGoodsPerPage = 200;
// 100 * 200 = 20,000; every page reports this total, and both benchmarks are measured against it.
constexpr int kGoods = kPages * kGoodsPerPage;

// Opens an empty goods database under the bench root. The caller must have closed an earlier
// database in the same folder, because its files are deleted here.
void OpenGoodsDB(CUserStockDB& db, const wchar_t* folder)
{
    // The lambda runs on the first call only, so both benchmarks share one root and differ in
    // their subfolder.
    static const fs::path root = [] {
        auto dir = daxbench::ProcessTempFolder("dax-goods-bench");
        SetDatabaseRootFolder(dir);
        return dir;
    }();
    // Without this, rows left by an earlier run would be found by num_iid and the inserts skipped,
    // and the benchmark would time lookups alone.
    fs::remove_all(root / folder);
    db.Open(folder, 2);
}

// A good as the platform lists it, with typical field lengths.
std::string GoodJson(int i)
{
    // num_iid is unique per good, which keeps every lookup a miss. The seconds of modified are 10
    // + i % 50, so they stay within 10 to 59 and always have two digits.
    return "{\"num_iid\":" + std::to_string(600000000000LL + i) +
           ",\"title\":\"夏季新款纯棉短袖T恤男士宽松休闲" + std::to_string(i) +
           "\",\"nick\":\"某某旗舰店\",\"type\":\"fixed\",\"cid\":\"50000436\","
           "\"seller_cids\":\",1234567,7654321,\",\"props\":\"20000:3275069;1627207:28341\","
           "\"pic_url\":\"https://img.example.com/bao/uploaded/i1/2200/"
           "O1CN01abc_!!0-item_pic.jpg\","
           "\"num\":120,\"valid_thru\":7,\"list_time\":\"2026-06-18 20:01:02\","
           "\"delist_time\":\"2026-06-25 20:01:02\",\"price\":\"49.00\",\"has_discount\":true,"
           "\"has_invoice\":false,\"has_warranty\":true,\"has_showcase\":false,"
           "\"modified\":\"2026-06-18 20:01:" +
           std::to_string(10 + i % 50) +
           "\",\"approve_status\":\"onsale\",\"postage_id\":\"5201314\","
           "\"outer_id\":\"TS-2026-" +
           std::to_string(i) + "\",\"is_virtual\":false,\"sold_quantity\":35}";
}

// The page number counts from 0 here: page 3 holds goods 600 to 799. The wrapper imitates the
// platform's answer, so the download reads it through its usual path.
std::string PageJson(int page)
{
    std::string goods;
    for (int i = 0; i < kGoodsPerPage; ++i)
        goods += (i ? "," : "") + GoodJson(page * kGoodsPerPage + i);
    return "{\"items_onsale_get_response\":{\"total_results\":" + std::to_string(kGoods) +
           ",\"items\":{\"item\":[" + goods + "]}}}";
}

// Drops everything it is given. Log takes its text by value, so the caller has already built the
// string and that cost stays in the measurement.
class NullSink : public IJobSink {
public:
    void Log(LogSeverity, std::wstring) override {}
    void SetStatus(int, std::wstring) override {}
};

// Times the download's own route from parsed answer to committed rows. The page texts are made
// before the loop, so generating them is not counted.
void BM_DownloadStore(benchmark::State& state)
{
    std::vector<std::string> pages;
    for (int page = 0; page < kPages; ++page)
        pages.push_back(PageJson(page));
    for (auto _ : state) {
        CUserStockDB db;
        OpenGoodsDB(db, L"ours");
        NullSink sink;
        CStopEvent stop;
        // The download gets its surroundings as callbacks: the first returns this iteration's
        // database whichever shop is asked for, the second stands in for the web request by
        // answering from the prepared pages.
        CGoodsDownload download(
            L"某某旗舰店", [&](const std::wstring&) { return &db; },
            [&](const ShopItemQuery& query, JsonItemRef& answer, std::wstring&) {
                // The answer's parsing is the request's, outside what is measured.
                state.PauseTiming();
                // page_no counts from 1 and the vector from 0, so page_no 1 reads pages[0].
                answer = JsonParse(pages[query.page_no - 1]);
                state.ResumeTiming();
                return kApiOk;
            },
            sink, stop);
        // The same 32 is passed to ReadShortItem in the raw benchmark, so both sides store records
        // made with one value.
        download.DownloadItemsOfState(32);
        // A run that stopped early would look fast, so a count other than 20,000 turns the result
        // into an error.
        if (download.RunningCount() != kGoods)
            state.SkipWithError("goods missing");
        // Closing is kept out of the time on both sides, so the ratio compares storing only.
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGoods);
}
// The fixed iteration count becomes part of the reported name, \"BM_DownloadStore/iterations:1\",
// which main looks up; changing it here means changing it there.
BENCHMARK(BM_DownloadStore)->Unit(benchmark::kMillisecond)->Iterations(1);

// SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is gone when this
// function returns. The length passed is in UTF-8 bytes, not in wide characters.
void BindText(sqlite3_stmt* statement, int index, const std::wstring& value)
{
    const std::string utf8 = WideToUtf8A(value);
    sqlite3_bind_text(statement, index, utf8.c_str(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

// The baseline: the same goods with the same page transactions, but with two statements prepared
// once and reused. The records are read from JSON before the loop, so unlike in the download that
// reading is not in the time.
void BM_PreparedStore(benchmark::State& state)
{
    std::vector<ShortItemRecord> goods;
    for (int i = 0; i < kGoods; ++i) {
        const JsonItemRef good = JsonParse(GoodJson(i));
        goods.push_back(ReadShortItem(good.Get(), 32));
    }
    for (auto _ : state) {
        CUserStockDB db;
        OpenGoodsDB(db, L"raw");
        sqlite3_stmt* find = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db.handle(), "select id,dbstate,modified from shortitem where num_iid=?",
                           -1, &find, nullptr);
        sqlite3_prepare_v2(
            db.handle(),
            "insert into shortitem(banner,num_iid,title,nick,type,cid,seller_cids,props,pic_url,"
            "num,valid_thru,list_time,delist_time,price,has_discount,has_invoice,has_warranty,"
            "has_showcase,modified,approve_status,postage_id,outer_id,is_virtual,is_taobao,is_ex,"
            "sold_quantity,is_cspu,dbcreated,dbmodified,itemfilename,dbstate,expandid,expandiid) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            -1, &insert, nullptr);
        const std::wstring now = L"2026-12-26 23:00:00";
        bool ok = true;
        for (int page = 0; page < kPages; ++page) {
            // Failures are gathered in ok instead of ending the loop, and are reported once after
            // the last page.
            ok &= db.ExecDML("begin;") >= 0;
            for (int i = page * kGoodsPerPage; i < (page + 1) * kGoodsPerPage; ++i) {
                const ShortItemRecord& g = goods[i];
                BindText(find, 1, g.num_iid);
                const bool found = sqlite3_step(find) == SQLITE_ROW;
                // The statement must be reset before the next good binds its num_iid, since SQLite
                // refuses to bind to a statement that is still in the middle of a run. The result
                // is therefore saved in found first.
                sqlite3_reset(find);
                if (found)
                    continue;
                // SQLite numbers parameters from 1, hence the ++n before each use. The binds below
                // must keep the order of the insert's column list; the last one, expandiid, is
                // number 33. A column added to the list needs its bind at the same place.
                int n = 0;
                sqlite3_bind_int(insert, ++n, g.banner);
                for (const std::wstring* text : {&g.num_iid, &g.title, &g.nick, &g.type, &g.cid,
                                                 &g.seller_cids, &g.props, &g.pic_url})
                    BindText(insert, ++n, *text);
                sqlite3_bind_int(insert, ++n, g.num);
                sqlite3_bind_int(insert, ++n, g.valid_thru);
                for (const std::wstring* text : {&g.list_time, &g.delist_time, &g.price})
                    BindText(insert, ++n, *text);
                for (bool flag : {g.has_discount, g.has_invoice, g.has_warranty, g.has_showcase})
                    sqlite3_bind_int(insert, ++n, flag);
                for (const std::wstring* text :
                     {&g.modified, &g.approve_status, &g.postage_id, &g.outer_id})
                    BindText(insert, ++n, *text);
                for (bool flag : {g.is_virtual, g.is_taobao, g.is_ex})
                    sqlite3_bind_int(insert, ++n, flag);
                sqlite3_bind_int(insert, ++n, g.sold_quantity);
                sqlite3_bind_int(insert, ++n, g.is_cspu);
                // Bound twice, for dbcreated and dbmodified; the fixed time saves the baseline
                // from formatting a clock value per row.
                BindText(insert, ++n, now);
                BindText(insert, ++n, now);
                BindText(insert, ++n, L"");
                // The two zeros are dbstate and expandid, between the empty itemfilename and the
                // empty expandiid.
                sqlite3_bind_int(insert, ++n, 0);
                sqlite3_bind_int(insert, ++n, 0);
                BindText(insert, ++n, L"");
                ok &= sqlite3_step(insert) == SQLITE_DONE;
                // Resetting makes the statement ready for the next good. Old bindings survive a
                // reset, but all 33 are set again each time.
                sqlite3_reset(insert);
            }
            ok &= db.ExecDML("commit;") >= 0;
        }
        // Both statements have to be finalized before the database is closed, as SQLite will not
        // fully close a connection that still has statements.
        sqlite3_finalize(find);
        sqlite3_finalize(insert);
        if (!ok)
            state.SkipWithError("store failed");
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_PreparedStore)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Runs both benchmarks through a reporter that keeps their times, then divides them. With raw at 2
// s and ours at 4 s it prints 0.50, so a larger figure means a faster download.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Seconds("BM_DownloadStore/iterations:1");
    const double raw = reporter.Seconds("BM_PreparedStore/iterations:1");
    // The ratio is printed only when both times are positive, which also avoids dividing by zero.
    if (ours > 0 && raw > 0)
        std::printf("raw / ours: %.2f\n", raw / ours);
    benchmark::Shutdown();
    return 0;
}
