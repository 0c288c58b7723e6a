/*
 * Checks a token store keyed by nick. Stores made one after another show how keys compare and
 * which fields a repeated store replaces, and eight threads storing and finding in one shared list
 * show that concurrent use loses no entry.
 */
#include "net/SecTokenList.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

TEST(SecTokenListTest, NicksAreExactKeysAndEntriesKeepTheirFirstUserId)
{
    CSecTokenList list;
    list.Store(L"Shop", L"1", L"t1");
    list.Store(L"shop", L"2", L"t2");
    // A repeated nick updates its entry in place: the token becomes t3, while user id 1 and the
    // first position stay.
    list.Store(L"Shop", L"9", L"t3");
    const auto entries = list.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].nick, L"Shop");
    EXPECT_EQ(entries[0].userId, L"1");
    EXPECT_EQ(entries[0].secToken, L"t3");
    EXPECT_EQ(entries[0].reserved, L"");
    EXPECT_FALSE(list.Find(L"Shop "));
    EXPECT_EQ(list.Find(L"shop")->secToken, L"t2");
}

TEST(SecTokenListTest, LoginsOnSeveralThreadsLoseNoEntry)
{
    CSecTokenList list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&list, t] {
            const std::wstring nick = L"shop" + std::to_wstring(t);
            // Each thread writes only its own nick, in order from token0 to token199, so the last
            // token is known however the threads interleave.
            for (int i = 0; i < 200; ++i) {
                list.Store(nick, L"u", L"token" + std::to_wstring(i));
                EXPECT_TRUE(list.Find(nick));
            }
        });
    for (auto& thread : threads)
        thread.join();
    const auto entries = list.Entries();
    ASSERT_EQ(entries.size(), 8u);
    for (const auto& entry : entries)
        EXPECT_EQ(entry.secToken, L"token199");
}
