/*
 * Checks the texts made from a package's comma-separated lists: the goods text printed on the
 * label, the custom-area data that wraps it in JSON, the one-line summary and the input of a
 * waybill application. Packages come from MakePackage, and single fields are then overwritten to
 * reach the edge cases. A bit set in the settings selects what the goods text shows, and the trade
 * database supplies short titles.
 */
#include "packages/PackageGoodsText.h"

#include "common/Base64.h"
#include "common/TextConversion.h"
#include "packages/PackageOrderInput.h"
#include "printing/CloudPrintHost.h"
#include "tests/packages/PackageBuildFixture.h"

using daxtest::MakePackage;

namespace {

class PackageGoodsTextTest : public daxtest::PackageBuildTest {};

/// The custom-area data decoded back to its JSON text.
std::wstring Decoded(const std::wstring& data)
{
    // Undoes the encoding from the outside in: Base64 text to bytes, then code page 936 to wide
    // text.
    return GbkToWide(Base64DecodeToBytes(WideToUtf8A(data)));
}

// The separator also follows the last field of an entry, so one outer id prints as "(①,A 1,)".
PackagePrintSettings Settings(int keys, std::wstring separator = L",")
{
    PackagePrintSettings settings;
    settings.goods.print_trade_keys = keys;
    settings.goods.print_splitchar = std::move(separator);
    return settings;
}

} // namespace

TEST_F(PackageGoodsTextTest, CustomAreaDataIsCodePage936JsonWithTheTemplateAddress)
{
    CPackageInfo package = MakePackage({L"T1"}, 2);
    package.outer_iids = L"A\\1,B\"2";
    package.seller_nick = L"店\\\\铺";
    const std::wstring data =
        BuildCustomAreaPrintData(package, Settings(0x10 | 0x20 | 0x80000), m_db);
    // Behind the C++ escapes, the lone backslash of A\1 has become a blank, the quote of B"2 is
    // escaped for JSON, and the two backslashes of the shop name are four, since JSON doubles
    // each.
    EXPECT_EQ(Decoded(data),
              L"{\"data\":{\"orvane_goodsinfo\":\"(①,A 1,)(②,B\\\"2,)（店\\\\\\\\铺）\"},"
              L"\"templateURL\":\"http://cloudprint.cainiao.com/template/standard/"
              L"380362/1\"}\n")
        << "a lone backslash becomes a space; pairs stay";

    // With no key set, each of the two sub-orders still leaves its pair of brackets.
    EXPECT_EQ(Decoded(BuildCustomAreaPrintData(package, Settings(0), m_db)),
              L"{\"data\":{\"orvane_goodsinfo\":\"()()\"},\"templateURL\":\"http://"
              L"cloudprint.cainiao.com/template/standard/380362/1\"}\n");

    SetCloudPrintHost(L"127.0.0.1:9");
    EXPECT_NE(Decoded(BuildCustomAreaPrintData(package, Settings(0), m_db))
                  .find(L"\"templateURL\":\"http://127.0.0.1:9/template/standard/380362/1\""),
              std::wstring::npos);
    // The host is not part of the fixture and would otherwise stay set for later tests in this
    // process.
    SetCloudPrintHost(L"");
}

TEST_F(PackageGoodsTextTest, ShortTitlesComeFromTheTradeDatabase)
{
    // NT1-1 and NT1-2 are the item ids MakePackage gives to the two sub-orders of T1.
    ASSERT_GT(m_db.ExecInsert("insert into sub_title(num_iid,sub_title) values('NT1-1','短衫'),"
                              "('NT1-2','');"),
              0);
    GoodsTextHolder holder;
    CPackageInfo package = MakePackage({L"T1"}, 2);
    package.custom1 = L"c1";
    BuildGoodsText(package, Settings(0x200 | 0x800), m_db, holder);
    EXPECT_EQ(holder.goodsText, L"(短衫,)(商品T1-2,)（c1）")
        << "an empty short title keeps the title";
    // The short title replaces the title in the goods text only; the holder keeps the full list.
    EXPECT_EQ(holder.titles, package.titles);
    EXPECT_EQ(holder.custom1, L"c1");
}

TEST_F(PackageGoodsTextTest, GoodsSummaryAndOrderInput)
{
    CPackageInfo one = MakePackage({L"T1"});
    // The commas are written in after MakePackage, so the package still counts one sub-order and a
    // comma belongs to the text instead of splitting it.
    one.outer_iids = L"A,B";
    one.nums = L"2";
    one.titles = L"上衣,长款";
    one.oids = L"O,1";
    EXPECT_EQ(BuildGoodsSummary(one), L"①A,B●2●红色") << "one sub-order: texts whole";
    CloudPrintTradeOrderInfo input;
    one.packagecode = L"T11234";
    FillCloudPrintOrderInput(one, input);
    EXPECT_EQ(input.trade_order_list, (std::vector<std::wstring>{L"O,1"}));
    ASSERT_EQ(input.package_info.items.size(), 1u);
    EXPECT_EQ(input.package_info.items[0].name, L"上衣,长款");
    EXPECT_EQ(input.package_info.items[0].count, 2);
    EXPECT_EQ(input.package_info.id, L"T11234");
    EXPECT_EQ(input.order_channels_type, L"TB");
    EXPECT_EQ(input.recipient.oaid, L"OAID-T1");
    EXPECT_EQ(input.recipient.tid, L"T1");
    EXPECT_EQ(input.recipient.detail, L"**路");

    CPackageInfo three = MakePackage({L"T2"}, 3);
    // Two entries for three sub-orders: the summary prints "x" as it stands and nothing for the
    // third, while the application input turns "x" into 0.
    three.nums = L"1,x";
    // With name, address and mobile filled in, these become the recipient and the oaid and tid
    // stay empty. Package one had only the OAID text in the address field, so its masked address
    // went out together with oaid and tid.
    three.encrypt_receiver_name = L"张三";
    three.encrypt_receiver_address = L"幸福路1号";
    three.encrypt_receiver_mobile = L"13800000000";
    EXPECT_EQ(BuildGoodsSummary(three), L"①HT2-1●1●红色②HT2-2●x●红色③HT2-3●●红色")
        << "missing entries read as empty";
    CloudPrintTradeOrderInfo decrypted;
    FillCloudPrintOrderInput(three, decrypted);
    EXPECT_EQ(decrypted.recipient.name, L"张三");
    EXPECT_EQ(decrypted.recipient.detail, L"幸福路1号");
    EXPECT_EQ(decrypted.recipient.mobile, L"13800000000");
    EXPECT_TRUE(decrypted.recipient.oaid.empty());
    EXPECT_TRUE(decrypted.recipient.tid.empty());
    ASSERT_EQ(decrypted.package_info.items.size(), 3u);
    EXPECT_EQ(decrypted.package_info.items[1].count, 0);
    EXPECT_EQ(decrypted.package_info.items[2].name, L"商品T2-3");

    // The circled numbers start over after ⑳, so sub-order 21 shows ① again, while 40 shows ⓪ and
    // not a second ⑳.
    CPackageInfo forty = MakePackage({L"T3"}, 40);
    const std::wstring summary = BuildGoodsSummary(forty);
    EXPECT_NE(summary.find(L"①HT3-21●"), std::wstring::npos);
    EXPECT_NE(summary.find(L"⑳HT3-20●"), std::wstring::npos);
    EXPECT_NE(summary.find(L"⓪HT3-40●"), std::wstring::npos);
}
