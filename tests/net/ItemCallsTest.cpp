/*
 * Sends item downloads and once-token calls to a fake relay and reads back the request it
 * recorded. A test that depends on a certain answer scripts it under the method name before
 * calling, then compares the parameters of the last call. Two sets of credentials exist for the
 * same shop, so the recorded app key shows which one a call picked. Error texts go into globals
 * that outlive a call, so a test that relies on one must set or read it at the right moment.
 */
#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "net/ItemRequests.h"
#include "net/OnceToken.h"
#include "net/QimenCalls.h"
#include "net/ShopItemCalls.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/PlatformCallFixture.h"

#include <gtest/gtest.h>
#include <optional>

using daxfake::FakePlatformRelay;
using daxtest::kShopNick;

namespace {

using Param = std::optional<std::string>;

// Compared as one string, so order and commas count. Warehouse requests send exactly this list;
// on-sale requests add sold_quantity at the end.
constexpr const char* kWarehouseFields =
    "approve_status,num_iid,title,nick,type,cid,pic_url,num,props,valid_thru,list_time,price,"
    "has_discount,has_invoice,has_warranty,has_showcase,modified,delist_time,postage_id,"
    "seller_cids,outer_id";

class ItemCallsTest : public daxtest::PlatformCallFixture {
protected:
    // Adds the goods credentials, with the same key and secret given to the relay and to the list.
    // Item downloads must use them, while GetOnceToken still goes out under shop-key.
    ItemCallsTest()
    {
        m_relay.AddApp("goods-key", "goods-secret");
        m_list.AddCredentialEntry(kShopNick, L"goods-key", L"goods-secret", L"rand-2",
                                  L"goods-session", L"4242", L"refresh", kCredentialGoodsAccount);
        m_context.top = &m_client;
        m_context.credentials = &m_list;
    }
    ApiResult Download(const ShopItemQuery& query, JsonItemRef& answer)
    {
        return DownloadShopItems(kShopNick, query, nullptr, answer, m_context);
    }
    static ShopItemQuery DownloadQuery(int32_t kind)
    {
        // Positional values: kind, page number, page size, sort order and latest modification
        // time. The on-sale test finds the last four again as page_no, page_size, order_by and
        // end_modified.
        return {kind, 1, 200, L"modified:desc", L"2023-11-15 00:00:00"};
    }

    // Holds pointers to the inherited client and credential list. Base members are destroyed after
    // those of this class, so the pointers stay valid for its lifetime.
    PlatformCallContext m_context;
};

} // namespace

TEST_F(ItemCallsTest, GoodsOnSaleAskForTheirPageUnderTheGoodsAuthorisation)
{
    m_relay.Script("taobao.items.onsale.get",
                   {{daxfake::ItemsAnswer("items_onsale_get_response", 412, 3)}});
    JsonItemRef answer;
    ASSERT_EQ(Download(DownloadQuery(kShopItemsOnSale), answer), kApiOk);
    // The total covers all matches, not this page: the answer reports 412 while its item list
    // holds 3.
    EXPECT_EQ(JsonGetStringA(answer, "total_results"), "412");
    const cJSON* items = JsonFindItem(answer, "item", false, kJsonUnlimitedDepth);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(cJSON_GetArraySize(items), 3);

    const auto call = LastCall();
    EXPECT_EQ(ParamOf(call, "method"), "taobao.items.onsale.get");
    EXPECT_EQ(ParamOf(call, "app_key"), "goods-key");
    EXPECT_EQ(ParamOf(call, "session"), "goods-session");
    EXPECT_EQ(ParamOf(call, "fields"), std::string(kWarehouseFields) + ",sold_quantity");
    EXPECT_EQ(ParamOf(call, "page_no"), "1");
    EXPECT_EQ(ParamOf(call, "page_size"), "200");
    EXPECT_EQ(ParamOf(call, "order_by"), "modified:desc");
    EXPECT_EQ(ParamOf(call, "end_modified"), "2023-11-15 00:00:00");
    // Options the query does not set must be missing from the request altogether; an empty or
    // false value would be a different request.
    for (const char* unsent : {"banner", "has_discount", "has_showcase", "is_taobao", "is_ex",
                               "is_cspu", "is_combine", "q", "cid", "start_modified"})
        EXPECT_EQ(ParamOf(call, unsent), std::nullopt) << unsent;
}

// The kinds 1, 2, 4, 8 and 16 each have their own section. Both 7, which is 1 + 2 + 4, and 0 ask
// for for_shelved in a single call. An answer without items is still kApiOk.
TEST_F(ItemCallsTest, EveryOtherKindAsksTheWarehouseForItsSection)
{
    const struct {
        int32_t kind;
        const char* banner;
    } cases[] = {
        {1, "regular_shelved"},      {2, "never_on_shelf"}, {4, "off_shelf"},   {8, "sold_out"},
        {16, "violation_off_shelf"}, {7, "for_shelved"},    {0, "for_shelved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        m_relay.Script("taobao.items.inventory.get",
                       {{daxfake::ItemsAnswer("items_inventory_get_response", 0, 0)}});
        JsonItemRef answer;
        ASSERT_EQ(Download(DownloadQuery(c.kind), answer), kApiOk);
        const auto call = LastCall();
        EXPECT_EQ(ParamOf(call, "method"), "taobao.items.inventory.get");
        EXPECT_EQ(ParamOf(call, "banner"), c.banner);
        EXPECT_EQ(ParamOf(call, "fields"), kWarehouseFields);
        // The section lookup and the request must agree; the lookup returns wide text and the
        // request carries UTF-8, hence the conversion.
        EXPECT_EQ(std::wstring(WarehouseSectionOf(c.kind).banner), Utf8ToWide(c.banner));
    }
    EXPECT_STREQ(WarehouseSectionOf(7).label, L"等待所有上架");
}

// For the on-sale flags, 0 is sent as false and 1 as true, while other values such as 7 and -1
// leave the parameter out. Page number 0 is left out too, and page size 40 is sent.
TEST_F(ItemCallsTest, BuildersSendTriStatesAndPagesOnlyWhenSetAndOnlyTheirMethodsMembers)
{
    ItemsQuery query;
    query.fields = L"num_iid";
    query.banner = L"sold_out";
    query.has_discount = 0;
    query.has_showcase = 1;
    query.is_taobao = 1;
    query.is_ex = 7; // neither true nor false
    query.is_cspu = 0;
    query.is_combine = -1;
    query.page_no = 0;
    query.page_size = 40;
    // The space, the ampersand and the Chinese text must come back as one value; an unescaped &
    // would end the parameter early.
    query.q = L"连衣裙 & 裤";
    const auto send = [&](const std::wstring& text) {
        JsonItemRef answer;
        EXPECT_EQ(ExecuteTopRequest(g_ItemClientSettings.m_errorText, kShopNick, text, nullptr,
                                    answer, m_client),
                  kApiOk);
        return LastCall();
    };

    auto call = send(BuildItemsOnsaleGetRequest(kShopNick, query, m_list));
    EXPECT_EQ(ParamOf(call, "has_discount"), "false");
    EXPECT_EQ(ParamOf(call, "has_showcase"), "true");
    EXPECT_EQ(ParamOf(call, "is_taobao"), "true");
    EXPECT_EQ(ParamOf(call, "is_ex"), std::nullopt);
    EXPECT_EQ(ParamOf(call, "is_cspu"), "false");
    EXPECT_EQ(ParamOf(call, "is_combine"), std::nullopt);
    EXPECT_EQ(ParamOf(call, "banner"), std::nullopt) << "on sale has no sections";
    EXPECT_EQ(ParamOf(call, "page_no"), std::nullopt);
    EXPECT_EQ(ParamOf(call, "page_size"), "40");
    EXPECT_EQ(ParamOf(call, "q"), "连衣裙 & 裤");

    // The same query is used again, so any difference in the parameters comes from the builder:
    // banner now appears, and the members known only to the on-sale method disappear.
    call = send(BuildItemsInventoryGetRequest(kShopNick, query, m_list));
    EXPECT_EQ(ParamOf(call, "banner"), "sold_out");
    EXPECT_EQ(ParamOf(call, "has_discount"), "false");
    for (const char* onSaleOnly : {"has_showcase", "is_cspu", "is_combine"})
        EXPECT_EQ(ParamOf(call, onSaleOnly), std::nullopt) << onSaleOnly;
}

TEST_F(ItemCallsTest, AShopWithoutGoodsAuthorisationSendsNothing)
{
    JsonItemRef answer;
    EXPECT_EQ(
        DownloadShopItems(L"无货店", DownloadQuery(kShopItemsOnSale), nullptr, answer, m_context),
        kApiNoLoginData);
    // Has to be checked before the second half, which does reach the relay. The missing
    // credentials are found before anything is sent, and the error text names the shop.
    EXPECT_TRUE(m_relay.Calls().empty());
    EXPECT_NE(g_ItemClientSettings.m_errorText.Get().find(L"无货店"), std::wstring::npos);

    m_relay.Script("taobao.items.onsale.get",
                   {{FakePlatformRelay::ErrorAnswer(27, "Invalid session", "", "会话过期")}});
    // Here the request is sent and refused: platform error 27 becomes kApiSessionInvalid, distinct
    // from the kApiNoLoginData given when there are no credentials.
    EXPECT_EQ(Download(DownloadQuery(kShopItemsOnSale), answer), kApiSessionInvalid);
}

// The code must equal 200 as a whole: 2000 with token x gives an empty token and the error text
// 2000:no. A 200 without a token also gives an empty result but leaves the error text alone, so
// the text can't be used to detect every failure.
TEST_F(ItemCallsTest, OnceTokenIsTheTokenOfAResultCoded200)
{
    const struct {
        const char* note;
        std::string answer;
        std::wstring token;
        std::wstring errorText; // after the call; "keep" when it must stay
    } cases[] = {
        {"token", daxfake::OnceTokenAnswer("200", "success", "once-77"), L"once-77", L"keep"},
        {"200 without a token", daxfake::OnceTokenAnswer("200", "success", ""), L"", L"keep"},
        {"busy", daxfake::OnceTokenAnswer("500", "busy", "x"), L"", L"500:busy"},
        {"code that only starts with 200", daxfake::OnceTokenAnswer("2000", "no", "x"), L"",
         L"2000:no"},
        {"platform error", FakePlatformRelay::ErrorAnswer(15, "Remote service error", "", "失败"),
         L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // The global keeps its text between rows, so it is preset each time to show whether this
        // call changed it.
        g_QimenErrorText.Set(L"keep");
        m_relay.Script("taobao.top.once.token.get", {{c.answer}});
        EXPECT_EQ(GetOnceToken(kShopNick, L"sec-tok", m_context), c.token);
        const auto call = LastCall();
        EXPECT_EQ(ParamOf(call, "sec_token"), "sec-tok");
        EXPECT_EQ(ParamOf(call, "app_key"), "shop-key");
        // An empty expectation means only that the preset text was replaced; the wording for a
        // platform error is not fixed here.
        if (c.errorText.empty())
            EXPECT_NE(g_QimenErrorText.Get(), L"keep");
        else
            EXPECT_EQ(g_QimenErrorText.Get(), c.errorText);
    }
}
