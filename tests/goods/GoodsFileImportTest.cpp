/*
 * Checks how chosen goods files are imported and how a stock item becomes a report row. The import
 * tests write small CSV files to a temporary folder, run the importer over them and compare the
 * whole log kept by the recording sink, so an extra, missing or reordered line fails them.
 * Messages the importer sends to its callback are collected apart from that log. The record test
 * fills an item by hand and reads the cells back by position.
 */
#include "goods/GoodsFileImport.h"

#include "goods/StockReportRecord.h"
#include "tests/goods/StockGoodsTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using daxtest::RecordingSink;

TEST(GoodsFileImportTest, ChosenPathsSplitIntoFolderAndNames)
{
    const ChosenFiles several = SplitChosenFiles({L"/data/goods/a.csv", L"/data/goods/b.csv"});
    EXPECT_EQ(several.folder, L"/data/goods/");
    EXPECT_EQ(several.names, (std::vector<std::wstring>{L"a.csv", L"b.csv"}));
    // The folder keeps its closing slash, so a file in the root gives "/" rather than an empty
    // folder, and folder plus name is the full path again.
    const ChosenFiles root = SplitChosenFiles({L"/a.csv"});
    EXPECT_EQ(root.folder, L"/");
    EXPECT_EQ(root.names, (std::vector<std::wstring>{L"a.csv"}));
    EXPECT_TRUE(SplitChosenFiles({}).names.empty());
    const ChosenFiles chinese = SplitChosenFiles({L"/数据/卖家's 宝贝/宝贝 1.csv"});
    EXPECT_EQ(chinese.folder, L"/数据/卖家's 宝贝/");
    EXPECT_EQ(chinese.names, (std::vector<std::wstring>{L"宝贝 1.csv"}));
}

TEST(GoodsFileImportTest, EachFileIsReadAndAnUnreadableOneIsLogged)
{
    const std::filesystem::path folder = daxtest::MakeTempDir("goodsimport");
    std::ofstream(folder / "good.csv") << "title,num\n杯,3\n";
    ChosenFiles files{folder.wstring() + L"/", {L"good.csv", L"missing.csv"}};
    std::vector<std::wstring> messages;
    CImportCSVFileManage importer([&](const std::wstring& text) { messages.push_back(text); });
    RecordingSink sink;
    CStopEvent stop;
    RunGoodsFileImport(files, importer, sink, stop);
    // good.csv adds no line of its own. The failure of missing.csv is logged with its full path,
    // and the import still reaches its finishing lines.
    EXPECT_EQ(sink.lines, (std::vector<std::wstring>{
                              L"开始导入店铺宝贝",
                              L"导入文件" + files.folder + L"missing.csv解析失败",
                              L"完成文件导入",
                              L"完成导入店铺宝贝",
                          }));
    EXPECT_EQ(sink.status.back(), L"完成导入店铺宝贝");
    EXPECT_FALSE(messages.empty()) << "the importer tells why";

    // A stop ends the import between files.
    sink.lines.clear();
    // The event is set before the run begins, so missing.csv is not even tried and leaves no
    // failure line.
    stop.Set();
    RunGoodsFileImport(files, importer, sink, stop);
    EXPECT_EQ(sink.lines, (std::vector<std::wstring>{L"开始导入店铺宝贝", L"退出文件导入",
                                                     L"退出导入店铺宝贝"}));
    std::filesystem::remove_all(folder);
}

TEST(GoodsFileImportTest, AFileReadWithoutRowsIsARedLineNotASuccess)
{
    const std::filesystem::path folder = daxtest::MakeTempDir("goodsimport");
    std::ofstream(folder / "空 表's.csv") << "";
    std::ofstream(folder / "good.csv") << "title,num\n杯,3\n";
    ChosenFiles files{folder.wstring() + L"/", {L"空 表's.csv", L"good.csv"}};
    std::vector<std::wstring> messages;
    CImportCSVFileManage importer([&](const std::wstring& text) { messages.push_back(text); });
    RecordingSink sink;
    CStopEvent stop;
    // Called without RunGoodsFileImport around it, so the log lacks the outer start and finish
    // lines.
    ImportGoodsFiles(files, importer, sink, stop);
    EXPECT_EQ(sink.lines, (std::vector<std::wstring>{
                              L"导入文件" + files.folder + L"空 表's.csv没有可读取的数据",
                              L"完成文件导入",
                          }));
    // An empty file does not count as a parse failure: the callback stays silent and the log line
    // alone reports it.
    EXPECT_TRUE(messages.empty());
    std::filesystem::remove_all(folder);
}

TEST(StockReportRecordTest, TheRowBecomesEighteenCellsKeyedByItsId)
{
    ShortItemRecord item;
    item.num_iid = L"600123";
    item.title = L"杯";
    // 16777217 is 2^24 + 1, which a float cannot hold; it would come out as 16777216.
    item.price = L"16777217.01";
    item.has_showcase = true;
    item.nick = L"小店";
    item.banner = 32;
    const CStockReportRecord record(item);
    EXPECT_EQ(record.m_key, L"600123");
    // Two items stand before the report columns, so column n is item 2 + n.
    ASSERT_EQ(record.GetItemCount(), 2 + kStockReportColumnCount);
    EXPECT_EQ(record.GetItem(2)->GetCaption(), L"杯");
    EXPECT_EQ(record.GetItem(2 + 4)->GetCaption(), L"￥16777217.01") << "double precision";
    EXPECT_EQ(record.GetItem(2 + 11)->GetCaption(), L"是");
    EXPECT_EQ(record.GetItem(2 + 10)->GetCaption(), L"否");
    EXPECT_EQ(record.GetItem(2 + 17)->GetCaption(), L"小店");

    // A price that is not a number is shown as zero, not as the raw text or a blank.
    item.price = L"abc";
    EXPECT_EQ(CStockReportRecord(item).GetItem(2 + 4)->GetCaption(), L"￥0.00");
    EXPECT_EQ(std::wstring(kStockReportColumns[4].caption), L"价格");
    EXPECT_FALSE(kStockReportColumns[1].sortable);
}

} // namespace
