/*
 * Tests the builder that turns loaded packages into exchange sheets with a readable receiver, the
 * template's sender and a running number. Each test fills the package list, calls Loaded to set
 * the template and start number and load the rows, then runs BuildSlips. A recording sink keeps
 * what the run shows, and the fake relay keeps which trades were decrypted. Together they show
 * that a failed, removed or stopped row takes no number and that the reports count the packages
 * that got a sheet.
 */
#include "packages/ExchangeSheetBuild.h"

#include "net/ProtectedValue.h"
#include "net/SecretCache.h"
#include "net/SecurityClient.h"
#include "packages/BuildPackageMarkup.h"
#include "tests/net/ProtectedCipherText.h"
#include "tests/packages/ExchangeBuildFixture.h"

#include <functional>

using daxtest::MakePackage;

namespace {

// Records what the run shows; an optional hook runs after each row update.
class RecordingExchangeSink : public IExchangeBuildSink {
public:
    bool AddRow(CPackageInfo& package, const ExchangeRowState& state) override
    {
        // Both vectors grow together, so one index names a package and its row state. The pointers
        // refer to packages owned by the list and are valid as long as it keeps them.
        packages.push_back(&package);
        rows.push_back(state);
        return true;
    }
    void UpdateRow(size_t row, const ExchangeRowState& state) override
    {
        // at() throws for a row that was never added, so a wrong index fails the test instead of
        // writing past the end.
        rows.at(row) = state;
        if (onUpdate)
            onUpdate(row);
    }
    // Keeps the latest status, while reports below are all kept, because tests check how many were
    // shown and when.
    void SetStatus(const std::wstring& markup) override { status = markup; }
    void ShowReport(const std::wstring& markup) override { reports.push_back(markup); }
    void ShowProgress(int range) override { progressRange = range; }
    void StepProgress() override { ++steps; }
    void HideProgress() override {}
    void LoadFinished(PackageLoadOutcome result, const std::wstring& summary) override
    {
        outcome = result;
        summaryMarkup = summary;
    }

    std::vector<CPackageInfo*> packages;
    std::vector<ExchangeRowState> rows;
    std::wstring status, summaryMarkup;
    std::vector<std::wstring> reports;
    // Starts at -1, so a range that was never set differs from a range of 0.
    int progressRange = -1;
    int steps = 0;
    PackageLoadOutcome outcome = PackageLoadOutcome::Stopped;
    std::function<void(size_t)> onUpdate;
};

class ExchangeSheetBuildTest : public daxtest::ExchangeBuildTest {
protected:
    void SetUp() override
    {
        ExchangeBuildTest::SetUp();
        // The run is made over a list that is still empty. AddPackages fills the same list later,
        // and the run sees those packages when LoadRows is called.
        m_run = std::make_unique<CExchangeSheetBuild>(m_packages, m_db, m_context);
    }
    void AddPackages(int count)
    {
        // Each package has two orders and three goods, so it adds {1, 3, 2} to the counts; three
        // packages give {3, 9, 6}.
        for (int i = 0; i < count; ++i)
            m_packages.AddTail(std::make_unique<CPackageInfo>(MakePackage({Tid(i)}, 2)));
    }
    static std::wstring Tid(int i) { return L"T" + std::to_wstring(100 + i); }

    // Template and start number are set before the load. A failed load is recorded with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    CExchangeSheetBuild& Loaded(const std::wstring& start = L"",
                                int templateId = daxtest::kExchangeTemplateId)
    {
        // The angle brackets in the template name check that it is escaped where it enters the
        // markup.
        m_run->SetTemplate(templateId, L"顺丰<纸单>");
        m_run->SetStartNumber(start);
        EXPECT_EQ(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::Loaded);
        return *m_run;
    }
    std::vector<std::wstring> Numbers() const
    {
        std::vector<std::wstring> numbers;
        for (const auto& sheet : m_run->Sheets())
            numbers.push_back(sheet->waybill_code);
        return numbers;
    }
    std::vector<int> Sequences() const
    {
        std::vector<int> sequences;
        for (const auto& sheet : m_run->Sheets())
            sequences.push_back(sheet->sequence);
        return sequences;
    }
    std::vector<std::wstring> SheetTids() const
    {
        std::vector<std::wstring> tids;
        for (const auto& sheet : m_run->Sheets())
            tids.push_back(sheet->tid);
        return tids;
    }

    // Declared before the run that works on it, so the run is destroyed first.
    CPackageInfoList m_packages;
    std::unique_ptr<CExchangeSheetBuild> m_run;
    RecordingExchangeSink m_sink;
    CStopEvent m_stop;
};

} // namespace

TEST_F(ExchangeSheetBuildTest, EverySheetGetsItsReceiverTheSenderAndTheNextNumber)
{
    AddPackages(3);
    Loaded(L"SF0099");
    EXPECT_EQ(m_sink.rows.at(0).name, L"张*") << "rows show the masked receiver until built";
    EXPECT_EQ(m_sink.summaryMarkup, BuildSummaryMarkup({3, 9, 6}, L"顺丰<纸单>"));
    // Drops the steps counted so far, so the three expected below belong to the build.
    m_sink.steps = 0;

    EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop)) << "nothing failed: the dialog closes";
    EXPECT_TRUE(m_sink.reports.empty());
    EXPECT_EQ(m_sink.status, BuildStatusMarkup(kDecryptingStatusText));
    EXPECT_EQ(m_sink.progressRange, 3);
    EXPECT_EQ(m_sink.steps, 3);
    // The carry stays inside the four digits: 0099 becomes 0100.
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"SF0099", L"SF0100", L"SF0101"}));
    EXPECT_EQ(Sequences(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DecryptedTids(), (std::vector<std::string>{"T100", "T101", "T102"}));

    const auto& sheet = *m_run->Sheets()[1];
    EXPECT_EQ(sheet.receiver_name, L"收件人T101");
    EXPECT_EQ(sheet.receiver_address, L"明文地址T101");
    // The relay's default mobile is "1380000" followed by the tid without its first letter, so
    // T101 gives 1380000101 and a receiver mixed up with another trade would show.
    EXPECT_EQ(sheet.receiver_mobile, L"1380000101");
    EXPECT_EQ(sheet.receiver_phone, L"0571-8888");
    // An ordinary mobile leaves the private mobile and the delivery note empty.
    EXPECT_EQ(sheet.receiver_private_mobile, L"");
    EXPECT_EQ(sheet.goodslist, L"");
    EXPECT_EQ(sheet.receiver_full, L"");
    EXPECT_EQ(sheet.g_localtime, L"");
    EXPECT_EQ(sheet.receiver_state, L"北京");
    EXPECT_EQ(sheet.receiver_city, L"北京市");
    EXPECT_EQ(sheet.receiver_district, L"朝阳区");
    // The sender fields come from the template row that the fixture inserts with id 5, not from
    // the package or the relay.
    EXPECT_EQ(sheet.g_seller_state, L"浙江省");
    EXPECT_EQ(sheet.g_seller_city, L"杭州市");
    EXPECT_EQ(sheet.g_seller_district, L"西湖区");
    EXPECT_EQ(sheet.g_seller_town, L"文新街道");
    EXPECT_EQ(sheet.g_seller_name, L"王五");
    EXPECT_EQ(sheet.g_seller_mobile, L"13900009999");
    EXPECT_EQ(sheet.g_seller_address, L"文一路1号");
    // The values of the two orders are joined with a comma in order. Equal values are not merged,
    // as 红色,红色 shows.
    EXPECT_EQ(sheet.titles, L"商品T101-1,商品T101-2");
    EXPECT_EQ(sheet.outer_iids, L"HT101-1,HT101-2");
    EXPECT_EQ(sheet.sku_property_names, L"红色,红色");
    EXPECT_EQ(sheet.seller_nick, daxtest::kShop);
    EXPECT_EQ(sheet.tid, L"T101");
    EXPECT_EQ(sheet.goods_num, 3);
    EXPECT_EQ(sheet.tidcount, 1);

    EXPECT_EQ(m_sink.rows.at(1).name, L"收件人T101");
    EXPECT_EQ(m_sink.rows.at(1).mobile, L"1380000101");
    EXPECT_EQ(m_sink.rows.at(1).address, L"明文地址T101");
    EXPECT_FALSE(m_sink.rows.at(1).error);
    EXPECT_EQ(Count("packageinfo"), "0") << "sheets are not stored";
    EXPECT_EQ(Count("batchpackage"), "0");
}

TEST_F(ExchangeSheetBuildTest, StartNumbersAdvanceKeepingTheirWidth)
{
    // The first sheet takes the trimmed start number itself, and each later one adds 1 to the
    // digits at its end. 0998 reaches 1000 within its width, 99 has to grow to 100, and SF without
    // digits counts on as SF1. An empty start gives empty numbers, not a count from 1.
    const struct {
        const char* note;
        std::wstring start;
        std::vector<std::wstring> numbers;
    } cases[] = {
        {"empty stays empty", L"", {L"", L"", L""}},
        {"blank is empty", L"  ", {L"", L"", L""}},
        {"leading zeros kept", L"SF0099", {L"SF0099", L"SF0100", L"SF0101"}},
        {"trimmed", L" 0998 ", {L"0998", L"0999", L"1000"}},
        {"all nines grow a digit", L"99", {L"99", L"100", L"101"}},
        {"no digits get one", L"SF", {L"SF", L"SF1", L"SF2"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // List, sink and run are all renewed, so no package, row or number from the previous case
        // carries over.
        m_packages = CPackageInfoList();
        m_sink = RecordingExchangeSink();
        m_run = std::make_unique<CExchangeSheetBuild>(m_packages, m_db, m_context);
        AddPackages(3);
        Loaded(row.start);
        EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop));
        EXPECT_EQ(Numbers(), row.numbers);
    }
}

TEST_F(ExchangeSheetBuildTest, ANumberThatCannotGrowEndsTheBuildBeforeAnEmptyNumber)
{
    AddPackages(3);
    // The largest 64-bit value: the first sheet takes it, none can follow.
    Loaded(L"YT9223372036854775807");
    // The first sheet is made, but no next number exists for the second. The build ends there,
    // because going on would give the remaining sheets an empty number.
    EXPECT_FALSE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"YT9223372036854775807"}));
    EXPECT_EQ(m_run->LastError(), kNumberExhaustedText);
    ASSERT_EQ(m_sink.reports.size(), 1u);
    // The counts cover the single package that got its sheet, not the three that were loaded.
    EXPECT_EQ(m_sink.reports[0], BuildResultReportMarkup(kNumberExhaustedText, true, {1, 3, 2},
                                                         L"顺丰<纸单>", kReceiverReportWording));
    EXPECT_EQ(DecryptedTids().size(), 1u) << "the rows after it are not decrypted";

    // The last sheet may take the last number.
    m_packages = CPackageInfoList();
    m_sink = RecordingExchangeSink();
    m_run = std::make_unique<CExchangeSheetBuild>(m_packages, m_db, m_context);
    AddPackages(2);
    // One below the limit: two sheets use up both values. That nothing follows the second is no
    // error, since no further sheet needs a number.
    Loaded(L"9223372036854775806");
    EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_EQ(Numbers(),
              (std::vector<std::wstring>{L"9223372036854775806", L"9223372036854775807"}));
}

TEST_F(ExchangeSheetBuildTest, AVirtualNumberGoesToThePrivateMobileAndTheDeliveryNote)
{
    AddPackages(2);
    // A number and an extension joined by a hyphen. The part before the hyphen is the one to dial,
    // and the part after it follows 转 in the delivery note.
    SetMobile("T100", "13800001111-1234");
    SetMobile("T101", "1-23"); // marked, but nine characters with the mark: never virtual
    Loaded();
    EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop));
    const auto& virtualSheet = *m_run->Sheets()[0];
    EXPECT_EQ(virtualSheet.receiver_private_mobile, L"13800001111-1234");
    EXPECT_EQ(virtualSheet.receiver_mobile, L"138****") << "the package's masked mobile";
    EXPECT_EQ(virtualSheet.goodslist, L"【配送请拨打13800001111转1234】");
    // The note is appended to the address as well as kept in goodslist, so the courier finds the
    // number to dial in either place.
    EXPECT_EQ(virtualSheet.receiver_address, L"明文地址T100【配送请拨打13800001111转1234】");
    // The list row shows the same masked mobile as the sheet, not the virtual number.
    EXPECT_EQ(m_sink.rows.at(0).mobile, L"138****");

    const auto& shortSheet = *m_run->Sheets()[1];
    EXPECT_EQ(shortSheet.receiver_private_mobile, L"");
    EXPECT_EQ(shortSheet.goodslist, L"");
    EXPECT_EQ(shortSheet.receiver_mobile, L"1-23[虚拟号]")
        << "the client's mark stays on a mobile too short to be a virtual number";
}

TEST_F(ExchangeSheetBuildTest, AFailedReceiverReportsAtOnceAndTheOthersAreNumberedWithoutGaps)
{
    AddPackages(4);
    FailTid("T101");
    Loaded(L"A1");
    std::vector<size_t> reportsAtUpdate;
    // Stores how many reports had been shown when each row was updated. The result {0, 1, 1, 1}
    // means that the failing row's report comes before its own row update.
    m_sink.onUpdate = [&](size_t) { reportsAtUpdate.push_back(m_sink.reports.size()); };
    EXPECT_FALSE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_EQ(SheetTids(), (std::vector<std::wstring>{L"T100", L"T102", L"T103"}));
    // The number moves on when a sheet is made, not per row, so T102 takes A2 after T101 fails.
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"A1", L"A2", L"A3"}));
    EXPECT_EQ(Sequences(), (std::vector<int>{1, 2, 3}));

    const ExchangeRowState& failed = m_sink.rows.at(1);
    EXPECT_TRUE(failed.error);
    EXPECT_NE(failed.preview.find(L"OAID已失效T101"), std::wstring::npos);
    EXPECT_EQ(failed.name, L"张*") << "the failed row keeps the masked receiver";
    EXPECT_EQ(reportsAtUpdate, (std::vector<size_t>{0, 1, 1, 1})) << "reported at the failure";
    ASSERT_EQ(m_sink.reports.size(), 2u) << "and again at the end";
    // The first report counts the one sheet finished before the failure. The second, at the end,
    // repeats the same error text with all three.
    EXPECT_EQ(m_sink.reports[0], BuildResultReportMarkup(failed.preview, true, {1, 3, 2},
                                                         L"顺丰<纸单>", kReceiverReportWording));
    EXPECT_EQ(m_sink.reports[1], BuildResultReportMarkup(failed.preview, true, {3, 9, 6},
                                                         L"顺丰<纸单>", kReceiverReportWording));
    EXPECT_NE(m_sink.reports[1].find(L"获取收件明文信息出错报告："), std::wstring::npos);
}

TEST_F(ExchangeSheetBuildTest, EveryReceiverFailingLeavesNoSheetAndTheNothingBuiltReport)
{
    AddPackages(2);
    FailTid("T100");
    FailTid("T101");
    Loaded(L"A1");
    EXPECT_FALSE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_TRUE(m_run->Sheets().empty());
    // Reports also appear at a failure, so their number is left open here and the last one is
    // checked.
    ASSERT_FALSE(m_sink.reports.empty());
    EXPECT_NE(m_sink.reports.back().find(L"获取收件明文信息成功包裹为0"), std::wstring::npos);
    EXPECT_EQ(m_run->RunningNumber(), L"A1") << "no number was used";
}

TEST_F(ExchangeSheetBuildTest, AReceiverOfAnotherOrderOrWithoutNameAndAddressGetsNoSheet)
{
    AddPackages(3);
    // Replaces the fixture's answer for this method, so FailTid and SetMobile have no effect in
    // this test.
    m_relay.Respond(daxtest::kOaidDecrypt, [](const daxfake::RelayCall& call) {
        const std::string tid = daxtest::QueriedTid(call);
        daxfake::FakeReceiver receiver = daxfake::ForQueriedOrder(
            {"收件人" + tid, "13800001111", "", "明文地址" + tid, ""}, call);
        // T100 is answered with the tid of a different order, and T101 with its own tid but no
        // name or address. T102 is answered properly and takes the first number, A1.
        if (tid == "T100")
            receiver.tid = "T999"; // another buyer's order
        else if (tid == "T101")
            receiver.name = receiver.address = "";
        return daxfake::RelayAnswer{daxfake::OaidDecryptAnswer({receiver})};
    });
    Loaded(L"A1");
    EXPECT_FALSE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_EQ(SheetTids(), std::vector<std::wstring>{L"T102"});
    EXPECT_EQ(Numbers(), std::vector<std::wstring>{L"A1"});
    for (size_t row : {0u, 1u}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(m_sink.rows.at(row).error);
        EXPECT_FALSE(m_sink.rows.at(row).preview.empty()) << "the seller sees why";
    }
}

TEST_F(ExchangeSheetBuildTest, StopKeepsTheSheetsMadeSoFar)
{
    AddPackages(10);
    Loaded(L"N01");
    // The stop is set while the third row is being updated, when its sheet already exists. The run
    // notices it before the fourth row, which gives three sheets and three decryptions out of ten.
    m_sink.onUpdate = [&](size_t row) {
        if (row == 2)
            m_stop.Set();
    };
    EXPECT_FALSE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"N01", L"N02", L"N03"}));
    EXPECT_EQ(DecryptedTids().size(), 3u);
    ASSERT_EQ(m_sink.reports.size(), 1u);
    // A stop gives false and a report like a failure does, but with an empty error text and the
    // counts of what was made.
    EXPECT_EQ(m_sink.reports[0],
              BuildResultReportMarkup(L"", true, {3, 9, 6}, L"顺丰<纸单>", kReceiverReportWording));
}

TEST_F(ExchangeSheetBuildTest, ARemovedRowGetsNoSheetAndNoNumber)
{
    AddPackages(3);
    Loaded(L"7");
    // Rows exist once the load is done, so removal comes after Loaded. T101 is then neither
    // decrypted nor numbered, and T102 takes 8.
    m_run->RemoveRow(1);
    m_run->RemoveRow(9); // past the end: nothing
    EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_EQ(SheetTids(), (std::vector<std::wstring>{L"T100", L"T102"}));
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"7", L"8"}));
    EXPECT_EQ(DecryptedTids(), (std::vector<std::string>{"T100", "T102"}));
}

TEST_F(ExchangeSheetBuildTest, AMissingTemplateMakesNoSheetAndReportsIt)
{
    AddPackages(2);
    // The database holds template 5 and no 99. Loading still succeeds, so the missing template
    // comes to light in BuildSlips, before any receiver is decrypted.
    Loaded(L"1", /*templateId=*/99);
    EXPECT_FALSE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_TRUE(m_run->Sheets().empty());
    EXPECT_TRUE(DecryptedTids().empty());
    ASSERT_EQ(m_sink.reports.size(), 1u);
    EXPECT_EQ(m_sink.reports[0], BuildResultReportMarkup(kNoTemplateText, false, {}, L"顺丰<纸单>",
                                                         kReceiverReportWording));
    EXPECT_NE(m_sink.reports[0].find(L"获取收件明文信息成功包裹为0"), std::wstring::npos);
}

// An empty list counts as success, unlike a list whose receivers all fail: there was nothing to do
// and nothing went wrong.
TEST_F(ExchangeSheetBuildTest, NoPackagesBuildNothingAndSucceed)
{
    Loaded(L"1");
    EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_TRUE(m_run->Sheets().empty());
}

TEST_F(ExchangeSheetBuildTest, QuotesBackslashesAndTextOutsideTheBmpReachTheSheet)
{
    AddPackages(1);
    m_relay.Respond(daxtest::kOaidDecrypt, [](const daxfake::RelayCall& call) {
        // Quotes and backslashes need escaping on the way, and 𠀋 and 😀 take two UTF-16 units each.
        // Losing an escape or splitting a pair would change the text compared below.
        return daxfake::RelayAnswer{daxfake::OaidDecryptAnswer({daxfake::ForQueriedOrder(
            {"O'Neil \"𠀋\"", "13800001111", "", "C:\\路\\1号 😀", ""}, call)})};
    });
    Loaded();
    EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop));
    const auto& sheet = *m_run->Sheets()[0];
    EXPECT_EQ(sheet.receiver_name, L"O'Neil \"𠀋\"");
    EXPECT_EQ(sheet.receiver_address, L"C:\\路\\1号 😀");
}

namespace {

// Shared by Protected, which encrypts with it, and ShopSecret, which hands it out. The two have to
// agree for a value to be read back.
const std::string kShopSecret = "0123456789abcdef";

// The shop's secret of version 3; any other version is refused.
class ShopSecret : public CSecurityClient {
public:
    ApiResult GetSecret(const std::wstring& nick, int version, ManualResetEvent*,
                        SecretRecord& record) override
    {
        // A refusal returns before the record is touched, so the caller gets no half-filled
        // secret.
        if (nick != daxtest::kShop || version != 3)
            return kApiCallLimit;
        record.nick = nick;
        record.secretVersion = version;
        record.secret = kShopSecret;
        return kApiOk;
    }
};

/// The value as the platform protects it with the shop's secret (version 3).
std::wstring Protected(const std::string& plain, int version = 3)
{
    // The form is a tilde, the cipher text, a tilde, the version and a closing tilde, so a value
    // of version 3 ends in "~3~". The version tells which secret is needed to read it.
    return L"~" + daxtest::CipherTextOf(plain, kShopSecret) + L"~" + std::to_wstring(version) +
           L"~";
}

} // namespace

TEST_F(ExchangeSheetBuildTest, EachReceiverIsReadTheWayItsTradeKeepsIt)
{
    SecretCache cache;
    ShopSecret secrets;
    // The lambda holds references to cache and secrets, which are locals of this test, so the run
    // may not decrypt after the test body ends.
    m_run = std::make_unique<CExchangeSheetBuild>(
        m_packages, m_db, m_context, [&](const std::wstring& value, const std::wstring& nick) {
            return DecryptProtectedValue(value, nick, cache, secrets, daxtest::kTestChainValue);
        });
    // The encrypt columns may hold an OAID, plain text, protected text or nothing. The plain case
    // has a long address in the column where the first case keeps its OAID, so a value must not be
    // taken for an OAID just because it stands there.
    const struct {
        const char* note;
        std::wstring encryptName, encryptAddress, encryptMobile, encryptPhone;
        std::wstring name, address, mobile, phone; ///< the receiver columns
        std::wstring sheetName, sheetAddress, sheetMobile, sheetPhone;
        bool byOaid;
    } cases[] = {
        {"masked with an OAID", L"", L"OAID-T100", L"", L"", L"张*", L"**路", L"138****", L"",
         L"收件人T100", L"明文地址T100", L"1380000100", L"0571-8888", true},
        {"plain texts kept", L"李四", L"解放路373号阳光小区20幢2245室", L"13911112222", L"0571-1",
         L"李四", L"解放路373号阳光小区20幢2245室", L"13911112222", L"0571-1", L"李四",
         L"解放路373号阳光小区20幢2245室", L"13911112222", L"0571-1", false},
        {"protected texts", Protected("王五"), Protected("文二路9号 O'Hara"),
         Protected("13722223333"), L"", Protected("王五"), Protected("文二路9号 O'Hara"),
         Protected("13722223333"), L"", L"王五", L"文二路9号 O'Hara", L"13722223333", L"", false},
        {"only the receiver columns", L"", L"", L"", L"", L"赵六", L"庆春路1号", L"13633334444",
         L"", L"赵六", L"庆春路1号", L"13633334444", L"", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& row = cases[i];
        // Case i gets tid T100 + i, so the first case is T100, which its OAID and expected texts
        // name.
        auto package = std::make_unique<CPackageInfo>(MakePackage({Tid(static_cast<int>(i))}, 1));
        package->encrypt_receiver_name = row.encryptName;
        package->encrypt_receiver_address = row.encryptAddress;
        package->encrypt_receiver_mobile = row.encryptMobile;
        package->encrypt_receiver_phone = row.encryptPhone;
        package->receiver_name = row.name;
        package->receiver_address = row.address;
        package->receiver_mobile = row.mobile;
        package->receiver_phone = row.phone;
        m_packages.AddTail(std::move(package));
    }
    Loaded(L"E1");
    EXPECT_TRUE(m_run->BuildSlips(m_sink, m_stop)) << "every receiver gets its sheet";
    // Has to hold before the loop, which indexes the sheets by case.
    ASSERT_EQ(m_run->Sheets().size(), std::size(cases));
    std::vector<std::string> byOaid;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& row = cases[i];
        SCOPED_TRACE(row.note);
        const auto& sheet = *m_run->Sheets()[i];
        EXPECT_EQ(sheet.receiver_name, row.sheetName);
        EXPECT_EQ(sheet.receiver_address, row.sheetAddress);
        EXPECT_EQ(sheet.receiver_mobile, row.sheetMobile);
        EXPECT_EQ(sheet.receiver_phone, row.sheetPhone);
        EXPECT_EQ(sheet.receiver_private_mobile, L"");
        EXPECT_EQ(m_sink.rows.at(i).name, row.sheetName);
        if (row.byOaid)
            byOaid.push_back("T" + std::to_string(100 + i));
    }
    EXPECT_EQ(DecryptedTids(), byOaid) << "only the masked receiver is decrypted by its OAID";
    // A call without a query_list passes by yielding npos itself. In the others, 解放路 from the
    // plain case must not appear.
    for (const auto& call : m_relay.Calls())
        EXPECT_EQ(call.params.count("query_list") ? call.params.at("query_list").find("解放路")
                                                  : std::string::npos,
                  std::string::npos)
            << "no buyer's address goes out as an id";
}

TEST_F(ExchangeSheetBuildTest, AProtectedReceiverWithoutItsSecretGetsNoSheetAndNoOaidCall)
{
    // This decryptor returns its input unchanged, standing for a value whose secret cannot be had.
    // The run has to see that the text is still protected and not print it.
    m_run = std::make_unique<CExchangeSheetBuild>(
        m_packages, m_db, m_context,
        [](const std::wstring& value, const std::wstring&) { return value; });
    AddPackages(2);
    CPackageInfo& protectedOne = m_packages[0];
    // The name is protected with version 9, and the receiver column repeats it, so no readable
    // name is left to fall back on. The plain address does not rescue the row: one unreadable
    // field is enough to fail the receiver.
    protectedOne.encrypt_receiver_name = Protected("王五", 9);
    protectedOne.encrypt_receiver_address = L"文二路9号";
    protectedOne.receiver_name = protectedOne.encrypt_receiver_name;
    Loaded(L"E1");
    EXPECT_FALSE(m_run->BuildSlips(m_sink, m_stop));
    EXPECT_EQ(SheetTids(), (std::vector<std::wstring>{L"T101"}));
    EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"E1"}));
    EXPECT_TRUE(m_sink.rows.at(0).error);
    EXPECT_EQ(m_sink.rows.at(0).preview, L"获取收件人明文信息失败");
    // T101 is the one OAID call. The failed T100 is not tried again through the relay.
    EXPECT_EQ(DecryptedTids(), (std::vector<std::string>{"T101"}));
}

// Builds the markup directly, with no database, relay or run, and so uses a plain TEST.
TEST(ExchangeReportMarkup, WordingOfTheReceiverReport)
{
    // With the success flag false, the report has the error line and the fixed line for 0
    // packages, and no counts. The error text is escaped: 错<误> becomes 错&lt;误&gt;.
    const std::wstring none =
        BuildResultReportMarkup(L"错<误>", false, {}, L"x", kReceiverReportWording);
    EXPECT_EQ(none,
              L"<Border Padding='4' BorderThickness='1' BorderBrush='#767676' "
              L"Background='#e4ecf7'><StackPanel><TextBlock Padding='1, 3, 1, 3' "
              L"FontWeight='Bold'><Run Foreground='Red'>获取收件明文信息出错报告：错&lt;误&gt;"
              L"</Run></TextBlock><TextBlock Padding='1, 0, 0, 3' FontWeight='Bold'><Run "
              L"Foreground='Blue'>获取收件明文信息成功包裹为0</Run></TextBlock></StackPanel>"
              L"</Border>");
    // With the flag true, the counts and the template name appear; the first count, 2, is the
    // number of packages.
    const std::wstring counts =
        BuildResultReportMarkup(L"", true, {2, 5, 3}, L"顺丰", kReceiverReportWording);
    EXPECT_NE(counts.find(L"获取收件明文信息成功包裹</Run>"), std::wstring::npos);
    EXPECT_NE(counts.find(L"包裹数量：<Run Foreground='Blue'>2</Run>"), std::wstring::npos);
    EXPECT_NE(counts.find(L"快递模板：顺丰</TextBlock>"), std::wstring::npos);
}
