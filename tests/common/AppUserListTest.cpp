/*
 * Tests the list of accounts, its lookups and the usage text built from it. Records are handed out
 * as shared pointers, so a worker can go on counting calls on an account that has left the list.
 * Pending counts gather on the record until they are taken, and the text adds them to the usage
 * reported earlier.
 */
#include "common/AppUserList.h"

#include "common/AccountInfoText.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(AppUserListTest, ActiveNickListQuotesEveryNick)
{
    // Each nick is put in single quotes and a quote inside it is doubled, so a'b becomes 'a''b'.
    // Nicks are joined by a comma without a blank, and without an active account the result is
    // empty.
    struct Case {
        const char* note;
        std::vector<std::pair<std::wstring, int>> users; // nick, status
        std::wstring expected;
    } cases[] = {
        {"two active, one with a quote", {{L"a", 1}, {L"a'b", 1}}, L"'a','a''b'"},
        {"blanks kept, no blank added", {{L"shop a", 1}, {L"shop b", 1}}, L"'shop a','shop b'"},
        {"no account", {}, L""},
        {"paused accounts are left out", {{L"x", 0}, {L"y", 1}, {L"z", 0}}, L"'y'"},
        {"only paused accounts", {{L"x", 0}}, L""},
        {"nicks differing in case are two", {{L"Shop", 1}, {L"shop", 1}}, L"'Shop','shop'"},
        {"an empty nick is still quoted", {{L"", 1}}, L"''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CAppUserList list;
        for (const auto& [nick, status] : c.users)
            list.AddAppUser(nick, L"1", kAppTypeTradeShop, status, L"");
        EXPECT_EQ(list.GetActiveAppUserNickList(), c.expected);
    }
}

TEST(AppUserListTest, LookupsMatchNickExactlyAndType)
{
    CAppUserList list;
    // The three records differ from one another in the nick's case or in the type, so a lookup
    // that ignored either would return the wrong user id.
    list.AddAppUser(L"Shop", L"11", kAppTypeTradeShop, 1, L"t1");
    list.AddAppUser(L"shop", L"22", kAppTypeTradeShop, 0, L"t2");
    list.AddAppUser(L"shop", L"33", kAppTypeGoodsAccount, 1, L"t3");

    EXPECT_EQ(list.FindAppUser(L"shop", kAppTypeTradeShop)->userId, L"22");
    EXPECT_EQ(list.FindAppUser(L"shop", kAppTypeGoodsAccount)->userId, L"33");
    EXPECT_EQ(list.FindAppUser(L"SHOP", kAppTypeTradeShop), nullptr);
    EXPECT_EQ(list.GetAppUserIdByNick(L"Shop"), L"11");
    EXPECT_EQ(list.GetAppUserIdByNick(L"nobody"), L"");

    std::vector<AppUserInfoPtr> shops;
    // Counts both trade shops although one is paused; the query for active users below finds only
    // the other.
    EXPECT_EQ(list.CopyTaobaoAppUsers(shops), 2);
    std::vector<AppUserInfoPtr> active;
    EXPECT_EQ(list.GetActiveAppUsersByType(kAppTypeTradeShop, active), 1);
    EXPECT_EQ(active[0]->nick, L"Shop");

    // Takes a nick without a type. The paused trade shop becomes active, which raises the count
    // from 1 to 2, while the goods account of that nick stays at 1.
    list.SetAppUserListStatus(L"shop", 1);
    active.clear();
    EXPECT_EQ(list.GetActiveAppUsersByType(kAppTypeTradeShop, active), 2);
    EXPECT_EQ(list.FindAppUser(L"shop", kAppTypeGoodsAccount)->status, 1);

    list.RemoveAppUser(L"shop", kAppTypeTradeShop);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.FindAppUser(L"shop", kAppTypeTradeShop), nullptr);
    EXPECT_NE(list.FindAppUser(L"shop", kAppTypeGoodsAccount), nullptr);
    // Removing a nick that is not in the list changes nothing.
    list.RemoveAppUser(L"absent", kAppTypeTradeShop);
    EXPECT_EQ(list.Count(), 2u);
}

TEST(AppUserListTest, RecordHeldByWorkerOutlivesItsRemoval)
{
    CAppUserList list;
    list.AddAppUser(L"shop", L"1", kAppTypeTradeShop, 1, L"");
    AppUserInfoPtr held = list.FindAppUser(L"shop", kAppTypeTradeShop);
    // The lambda copies the pointer, so the worker has its own hold on the record while the main
    // thread removes it from the list. The remainder keeps the index below kApiUseKinds.
    std::thread worker([held] {
        for (int i = 0; i < 1000; ++i)
            held->AddPendingCall(i % kApiUseKinds);
    });
    list.RemoveAppUser(L"shop", kAppTypeTradeShop);
    // The join comes before the counts are read, so all 1000 calls are in.
    worker.join();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(held->nick, L"shop");
    EXPECT_EQ(held->usage->pendingTotal, 1000);
}

TEST(AppUserListTest, CountsFromManyThreadsAreNotLost)
{
    CAppUserList list;
    AppUserInfoPtr user = list.AddAppUser(L"shop", L"1", kAppTypeTradeShop, 1, L"");
    std::vector<std::thread> threads;
    // Four threads count kind 5 and four count kind 6, 2000 times each: 8000 per kind and 16000 in
    // all. The lookup is inside the inner loop, so the list is used concurrently as well as the
    // counters.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&list, t] {
            for (int i = 0; i < 2000; ++i) {
                if (AppUserInfoPtr found = list.FindAppUser(L"shop", kAppTypeTradeShop))
                    found->AddPendingCall(t % 2 == 0 ? 5 : 6);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(user->usage->pendingTotal, 16000);
    // Taking the counts also resets them. Nothing was reported for this account, so its used count
    // drops to 0.
    const auto taken = user->TakePendingCounts();
    EXPECT_EQ(taken[5], 8000);
    EXPECT_EQ(taken[6], 8000);
    EXPECT_EQ(user->usage->pendingTotal, 0);
    EXPECT_EQ(user->UsedCount(5), 0);
}

TEST(AccountInfoTextTest, SixKindsAndTheirTotalPerAccount)
{
    CAppUserList list;
    AppUserInfoPtr a = list.AddAppUser(L"a'b", L"1", kAppTypeTradeShop, 0, L"");
    // Shown figures are reported plus pending: the first kind gives 1 + 1 = 2. The total is 2 + 2
    // + 3 + 4 + 5 + 7 = 23, without the 600 of the sixth kind, and the 1000 passed first does not
    // appear.
    a->SetReportedUsage(1000, {1, 2, 3, 4, 5, 600, 7});
    a->AddPendingCall(0);
    a->AddPendingCall(5); // the sixth kind is neither shown nor counted
    list.AddAppUser(L"b", L"2", kAppTypeTradeShop, 1, L"");
    std::vector<AppUserInfoPtr> shops;
    list.CopyTaobaoAppUsers(shops);

    EXPECT_EQ(BuildAccountInfoText(shops),
              L"当前服务期API使用统计(按月清零)\r\n"
              L"账号：a'b\r\n获取面单：2\r\n订单详情：2\r\n订单列表：3\r\n修改备注：4\r\n"
              L"发货：5\r\n其他：7\r\n合计总：23\r\n"
              L"账号：b\r\n获取面单：0\r\n订单详情：0\r\n订单列表：0\r\n修改备注：0\r\n"
              L"发货：0\r\n其他：0\r\n合计总：0\r\n");
}

TEST(AccountInfoTextTest, OnlyTradeShopsAndPausedOnesToo)
{
    CAppUserList list;
    // No text at all is returned when there is no trade shop, so a caller must test the optional
    // before using it.
    EXPECT_FALSE(AccountInformationText(list));
    list.AddAppUser(L"goods", L"1", kAppTypeGoodsAccount, kAppUserActive, L"");
    EXPECT_FALSE(AccountInformationText(list)) << "the goods module's accounts are not shops";
    list.AddAppUser(L"paused", L"2", kAppTypeTradeShop, kAppUserPaused, L"");
    // Paused shops are included here, unlike in the list of active nicks.
    const std::optional<std::wstring> text = AccountInformationText(list);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(L"账号：paused\r\n"), std::wstring::npos);
    EXPECT_EQ(text->find(L"goods"), std::wstring::npos);
}

} // namespace
