/*
 * Drives CExpressTemplateChain against a trade database that the fixture fills with subscriptions,
 * companies, cloud templates and one express template. A typical test passes the row read by
 * Stored() to Show(), calls the Choose and Set methods, then reads the row again, so an
 * expectation on Stored() checks what was saved and one on the chain checks what it holds in
 * memory. Show() has to come first, since it gives the chain the record that later calls change.
 * Chains built by Chain() share nothing but m_db, which lets a second chain prove that a choice
 * survived in the database. The last test works on the list functions directly, without a chain.
 */
#include "printing/ExpressTemplateChain.h"

#include "db/UserTradeDB.h"
#include "printing/ExpressTemplateList.h"
#include "tests/db/DbTestSupport.h"
#include "tests/printing/ExpressTemplateFixture.h"

#include <functional>

namespace {

using daxtest::AddCloudTemplate;
using daxtest::AddCompany;
using daxtest::AddSubscriptionRow;
using daxtest::StoredSubscription;
using daxtest::SubscriptionJson;

// Shop "店铺A" has a ZTO and a YTO subscription (3 branches of 2 addresses),
// a standard and an own ZTO template; "店铺B" is logged in too.
class ExpressTemplateChainTest : public daxtest::DatabaseFolderTest {
protected:
    // The base SetUp runs before Open, and the tables must be open before rows go in. A fatal
    // failure raised here makes GoogleTest skip the test body, so no test runs on a database that
    // did not open.
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        AddCompany(m_db, "ZTO", "中通快递");
        AddCompany(m_db, "YTO", "圆通速递");
        // ZTO goes in before YTO, and the tests count on that order: provider 0 is ZTO and
        // provider 1 is YTO. Both have branches B0 to B2, so a branch code alone does not tell
        // which provider is chosen.
        AddSubscriptionRow(m_db, "店铺A", "ZTO", StoredSubscription(SubscriptionJson("ZTO", 3, 2)));
        AddSubscriptionRow(m_db, "店铺A", "YTO", StoredSubscription(SubscriptionJson("YTO", 3, 2)));
        // Type 1 rows carry no shop and are offered to 店铺A; type 2 rows belong to the shop named.
        // For 店铺A and ZTO that leaves T1 and T2, while T3 must stay hidden because it is the other
        // shop's.
        AddCloudTemplate(m_db, 1, "", "ZTO", "T1", "中通标准");
        AddCloudTemplate(m_db, 2, "店铺A", "ZTO", "T2", "我的中通");
        AddCloudTemplate(m_db, 2, "店铺B", "ZTO", "T3", "别人的");
        AddCloudTemplate(m_db, 1, "", "YTO", "T4", "圆通标准");
        // The apostrophe would end an unescaped SQL literal, so finding this name unchanged after
        // a save also checks the quoting. The last argument is the list position, which the list
        // test expects back as 1.
        m_id = InsertExpressTemplate(m_db, L"O'Neil <模板>", 1);
        ASSERT_GT(m_id, 0);
    }

    // Reads the row anew on each call, so the result shows what is in the database and not what a
    // chain remembers. EXPECT is used because GoogleTest's ASSERT macros need a function returning
    // void; after a failed load the test goes on with whatever the record then holds.
    _tag_ExpressPrintTemplate Stored()
    {
        _tag_ExpressPrintTemplate record;
        EXPECT_EQ(LoadExpressPrintTemplate(m_db, m_id, record), 1);
        return record;
    }

    // The order of the accounts fixes the indexes passed to ChooseAccount: 0 is 店铺A with user id
    // 1001, 1 is 店铺B with 1002.
    CExpressTemplateChain Chain()
    {
        return CExpressTemplateChain(m_db, {{L"店铺A", L"1001"}, {L"店铺B", L"1002"}});
    }

    // A fixture member outlives the chains, which are locals of the test bodies, so the database
    // stays open as long as a chain may use it.
    CUserTradeDB m_db;
    // Id of the one template inserted by SetUp; Stored() loads this row.
    int m_id = 0;
};

} // namespace

// A record without a seller selects no account: the index is -1 rather than 0, and no provider
// list is loaded. The service info starts as an empty XML element, not as an empty string.
TEST_F(ExpressTemplateChainTest, ANewTemplateIsStoredIncompleteWithTheDefaultSeparator)
{
    const _tag_ExpressPrintTemplate record = Stored();
    EXPECT_EQ(record.state, 0);
    EXPECT_EQ(record.name, L"O'Neil <模板>");
    EXPECT_EQ(record.print_splitchar, L",");
    EXPECT_EQ(record.print_trade_keys, 0);
    EXPECT_EQ(record.service_info, L"<xml_data></xml_data>");
    CExpressTemplateChain chain = Chain();
    chain.Show(record);
    EXPECT_EQ(chain.AccountIndex(), -1);
    EXPECT_TRUE(chain.Providers().empty());
    EXPECT_EQ(chain.Caption(), L"当前快递单模板【O'Neil <模板>】 ***配置不完整***");
}

// One call must fill the whole chain. Account 0 selects provider ZTO, then branch B0, then its
// first address and the cloud template T1, and the result is saved without a separate call.
TEST_F(ExpressTemplateChainTest, ChoosingAnAccountRunsTheChainToTheFirstAddressAndSaves)
{
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    chain.ChooseAccount(0);
    ASSERT_EQ(chain.Providers().size(), 2u);
    EXPECT_EQ(chain.Providers()[0].name, L"中通快递");
    EXPECT_EQ(chain.ProviderIndex(), 0);
    EXPECT_EQ(chain.BranchIndex(), 0);
    EXPECT_EQ(chain.AddressIndex(), 0);
    const _tag_ExpressPrintTemplate stored = Stored();
    // Comparing whole records catches a step that changed the chain after the save or a column
    // that the save left out.
    EXPECT_EQ(stored, chain.Record());
    EXPECT_EQ(stored.state, 0) << "the sender and the printer are still empty";
    EXPECT_EQ(stored.seller_nick, L"店铺A");
    EXPECT_EQ(stored.user_id, L"1001");
    EXPECT_EQ(stored.cp_code, L"ZTO");
    EXPECT_EQ(stored.logistics_name, L"中通快递");
    EXPECT_EQ(stored.branch_code, L"B0");
    // The fixture gives branch b the quantity 100 + b, so branch 0 has 100.
    EXPECT_EQ(stored.quantity, 100);
    EXPECT_EQ(stored.shipp_address_detail, L"B0-街0");
    EXPECT_EQ(stored.shipp_address_town, L"古荡");
    // The seller's own template is offered, another seller's is not.
    ASSERT_EQ(chain.CloudTemplates().size(), 2u);
    // The suffix belongs to the display name. The stored template_name stays without it, as the
    // state rule test checks after picking this entry.
    EXPECT_EQ(chain.CloudTemplates()[1].DisplayName(), L"我的中通[自定义]");
    EXPECT_EQ(stored.template_id, L"T1");
    EXPECT_EQ(chain.Caption(), L"当前快递单模板【O'Neil <模板>】 ***配置不完整***");
    // The texts come from the fixture's fixed numbers: 10 used, 1 cancelled, 8 printed, 100 left
    // and segment S0, with status 1 shown as 正常. Lines are joined by CRLF and the last one has no
    // line break.
    EXPECT_EQ(chain.BranchInfo(),
              L"网点名称:网点0\r\n网点编码:B0\r\n网点状态:正常\r\n已用面单数量:10"
              L"\r\n取消的面单总数:1\r\n已经打印的面单总数:8\r\n电子面单余额数量:"
              L"100\r\n号段信息:S0");
    EXPECT_EQ(chain.AddressInfo(),
              L"省：浙江省\r\n市：杭州市\r\n区：西湖区\r\n街道：古荡\r\n地址：B0-街0");
}

// The indexes chosen are neither the defaults nor equal to each other along the chain, so a Show()
// that merely picked the first entries, or mixed up two steps, would fail.
TEST_F(ExpressTemplateChainTest, ShowingRestoresTheStoredChoicesAndSavesNothing)
{
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    chain.ChooseAccount(0);
    // Choices go from the top down because a branch is looked up within the chosen provider and an
    // address within the chosen branch. Provider 1, branch 2 and address 1 give B2-街1.
    chain.ChooseProvider(1);
    chain.ChooseBranch(2);
    chain.ChooseAddress(1);
    EXPECT_EQ(Stored().shipp_address_detail, L"B2-街1");
    const _tag_ExpressPrintTemplate before = Stored();

    CExpressTemplateChain shown = Chain();
    shown.Show(before);
    EXPECT_EQ(shown.AccountIndex(), 0);
    EXPECT_EQ(shown.ProviderIndex(), 1);
    EXPECT_EQ(shown.BranchIndex(), 2);
    EXPECT_EQ(shown.AddressIndex(), 1);
    // T4 is the one YTO template, so this also shows that the template list follows the provider
    // restored.
    EXPECT_EQ(shown.Record().template_id, L"T4");
    EXPECT_EQ(Stored(), before);
}

// The altered record is passed to Show() without being saved first. An unknown code must not leave
// a step at -1 while entries exist: each step takes index 0, and the record in memory then holds
// the values of that entry instead of the lost ones.
TEST_F(ExpressTemplateChainTest, AStoredCodeThatIsGoneFallsBackToTheFirstOfEachStep)
{
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    chain.ChooseAccount(0);
    chain.ChooseProvider(1);
    chain.ChooseBranch(2);
    _tag_ExpressPrintTemplate record = Stored();
    record.cp_code = L"GONE";
    record.branch_code = L"GONE";
    record.shipp_address_detail = L"不在了";
    chain.Show(record);
    EXPECT_EQ(chain.ProviderIndex(), 0);
    EXPECT_EQ(chain.BranchIndex(), 0);
    EXPECT_EQ(chain.AddressIndex(), 0);
    EXPECT_EQ(chain.Record().shipp_address_detail, L"B0-街0");
}

// The missing items come back in a fixed order, eight for a new template. Choosing an account
// settles five of them (account, provider, cloud template, branch and address), which leaves
// mobile, name and printer for the user.
TEST_F(ExpressTemplateChainTest, TheStateRule)
{
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    EXPECT_EQ(MissingExpressTemplateItems(chain.Record()),
              (std::vector<std::wstring>{L"面单账号", L"物流服务商", L"面单模板", L"服务网点",
                                         L"网点发货地址", L"手机号", L"姓名", L"打印机"}));
    chain.ChooseAccount(0);
    EXPECT_EQ(MissingExpressTemplateItems(Stored()),
              (std::vector<std::wstring>{L"手机号", L"姓名", L"打印机"}));
    // Complete only once the last required item holds a value, in any order;
    // the optional phone, goods-text items and separator change nothing.
    const struct {
        const char* step;
        std::function<void(CExpressTemplateChain&)> apply;
        int state;
    } steps[] = {
        {"optional items",
         [](auto& c) {
             c.SetSenderPhone(L"0571-1");
             c.SetPrintTradeKeys(1 | 4 | 0x80000);
             c.SetSeparator(L"<;>");
         },
         0},
        {"printer", [](auto& c) { c.SetPrinterName(L"打印机'1"); }, 0},
        {"sender name", [](auto& c) { c.SetSenderName(L"O'Brien"); }, 0},
        {"blank mobile", [](auto& c) { c.SetSenderMobile(L"  "); }, 0},
        {"sender mobile", [](auto& c) { c.SetSenderMobile(L"138"); }, 1},
        {"another cloud template", [](auto& c) { c.ChooseCloudTemplate(1); }, 1},
        {"another branch", [](auto& c) { c.ChooseBranch(1); }, 1},
        {"sender name cleared", [](auto& c) { c.SetSenderName(L""); }, 0},
        {"sender name again", [](auto& c) { c.SetSenderName(L"O'Brien"); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.apply(chain);
        // State, Complete() and caption are checked together after each step, since all three have
        // to follow the same rule, the first from the database and the others from memory.
        EXPECT_EQ(Stored().state, step.state);
        EXPECT_EQ(chain.Complete(), step.state == 1);
        EXPECT_EQ(chain.Caption(), std::wstring(L"当前快递单模板【O'Neil <模板>】") +
                                       (step.state ? L" 有效" : L" ***配置不完整***"));
    }
    const _tag_ExpressPrintTemplate stored = Stored();
    EXPECT_EQ(stored.template_name, L"我的中通") << "picked by hand: the bare name";
    // T2 was picked before the change to branch 1, so finding it here shows that another branch of
    // the same provider keeps the cloud template picked by hand.
    EXPECT_EQ(stored.template_id, L"T2");
    EXPECT_EQ(stored.printer_name, L"打印机'1");
    EXPECT_EQ(stored.sender_name, L"O'Brien");
    EXPECT_EQ(stored.sender_mobile, L"138");
    EXPECT_EQ(stored.sender_phone, L"0571-1");
    EXPECT_EQ(stored.print_trade_keys, 1 | 4 | 0x80000);
    EXPECT_EQ(stored.print_splitchar, L"<;>");
    EXPECT_EQ(stored.name, L"O'Neil <模板>");
}

// Completeness is worked out from the items and not read from the state column. The row is written
// past the chain here, since the chain itself would store 0 for it.
TEST_F(ExpressTemplateChainTest, AStoredCompleteStateOfAnIncompleteRowIsNotBelieved)
{
    // Rows written before the rule carry state 1 with the sender missing.
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    chain.ChooseAccount(0);
    _tag_ExpressPrintTemplate record = Stored();
    record.state = 1;
    ASSERT_EQ(SaveExpressPrintTemplate(m_db, record), 1);
    chain.Show(Stored());
    EXPECT_FALSE(chain.Complete());
    EXPECT_EQ(chain.Caption(), L"当前快递单模板【O'Neil <模板>】 ***配置不完整***");
    // The separator has no part in the state rule, so the 0 stored afterwards comes from the save
    // working the state out again.
    chain.SetSeparator(L";");
    EXPECT_EQ(Stored().state, 0) << "the next save stores what the row holds";
}

// The three cases stop the chain at different depths: text that cannot be parsed and an object
// without a branch list both give no branches, while a branch without addresses still appears but
// leaves the address at -1.
TEST_F(ExpressTemplateChainTest, BrokenSubscriptionsStopTheChainWithStateZero)
{
    const struct {
        const char* what;
        std::string stored;
        size_t branches;
    } cases[] = {
        {"not JSON", StoredSubscription("not json"), 0},
        {"no branches", StoredSubscription(R"({"cp_code":"STO","cp_type":"1"})"), 0},
        {"a branch without addresses", StoredSubscription(SubscriptionJson("STO", 1, 0)), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the row of the case before; otherwise the shop would have more than the one
        // provider expected below.
        m_db.ExecDML("delete from cainiao_waybill where seller_nick='店铺B';");
        AddSubscriptionRow(m_db, "店铺B", "STO", c.stored);
        CExpressTemplateChain chain = Chain();
        chain.Show(Stored());
        chain.SetSenderMobile(L"138");
        chain.SetSenderName(L"王");
        chain.SetPrinterName(L"打印机");
        // With sender and printer set, the healthy account 0 brings the state to 1. The 0 checked
        // after ChooseAccount(1) is therefore a change made by that call and not a value left from
        // the start.
        chain.ChooseAccount(0); // complete first
        ASSERT_EQ(Stored().state, 1);
        chain.ChooseAccount(1);
        ASSERT_EQ(chain.Providers().size(), 1u);
        EXPECT_EQ(chain.Providers()[0].name, L"") << "no company has the code";
        EXPECT_EQ(chain.Branches().size(), c.branches);
        EXPECT_EQ(chain.AddressIndex(), -1);
        EXPECT_EQ(Stored().state, 0);
        // The code is saved even though neither a company name nor a usable subscription goes with
        // it.
        EXPECT_EQ(Stored().cp_code, L"STO");
        EXPECT_EQ(chain.Caption(), L"当前快递单模板【O'Neil <模板>】 ***配置不完整***");
    }
}

// SetUp gives 店铺B no subscription, so the select succeeds with no rows. The provider list then
// becomes empty, and the account choice is saved all the same.
TEST_F(ExpressTemplateChainTest, AnAccountWithoutSubscriptionsLeavesTheProviderEmpty)
{
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    chain.ChooseAccount(1);
    EXPECT_TRUE(chain.Providers().empty());
    EXPECT_EQ(chain.ProviderIndex(), -1);
    EXPECT_EQ(Stored().seller_nick, L"店铺B");
    EXPECT_EQ(Stored().state, 0);
}

// A failed select must not be taken for an empty result. Dropping the table makes the reload fail,
// and the two providers and the chosen address have to remain.
TEST_F(ExpressTemplateChainTest, AFailedSelectKeepsWhatTheChainHad)
{
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    chain.ChooseAccount(0);
    m_db.ExecDML("drop table cainiao_waybill;");
    chain.ReloadProviders();
    EXPECT_EQ(chain.Providers().size(), 2u);
    EXPECT_EQ(chain.AddressIndex(), 0);
}

// A save must update an existing row and never insert one, or a template deleted elsewhere would
// come back. The deleted row was the only one, so the count has to stay 0.
TEST_F(ExpressTemplateChainTest, ChangesToATemplateDeletedElsewhereWriteNothing)
{
    CExpressTemplateChain chain = Chain();
    chain.Show(Stored());
    ASSERT_EQ(DeleteExpressTemplate(m_db, m_id), 1);
    chain.ChooseAccount(0);
    chain.SetSenderName(L"x");
    EXPECT_EQ(daxtest::JoinedRows(m_db, "select count(*) from custom_express_print_templates;"),
              std::vector<std::string>{"0"});
}

// The second template is inserted later but at position 0, so it must come before the one at
// position 1; ordering by id would give the opposite.
TEST_F(ExpressTemplateChainTest, TheListIsOrderedByPositionAndRenamesKeepApostrophes)
{
    const int second = InsertExpressTemplate(m_db, L"第二", 0);
    ASSERT_GT(second, 0);
    ASSERT_EQ(RenameExpressTemplate(m_db, m_id, L"它's <新>"), 1);
    std::vector<ExpressTemplateListRow> rows;
    ASSERT_TRUE(LoadExpressTemplateList(m_db, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, second);
    EXPECT_EQ(rows[1].name, L"它's <新>");
    EXPECT_EQ(rows[1].position, 1);
    EXPECT_EQ(DeleteExpressTemplate(m_db, second), 1);
    // The same vector is passed again. A size of 1 shows that loading replaces the old rows
    // instead of adding to them.
    ASSERT_TRUE(LoadExpressTemplateList(m_db, rows));
    EXPECT_EQ(rows.size(), 1u);
    m_db.ExecDML("drop table custom_express_print_templates;");
    // A failed query is reported as false, which keeps it apart from a list that is simply empty.
    EXPECT_FALSE(LoadExpressTemplateList(m_db, rows));
}
