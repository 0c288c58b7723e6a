/*
 * Pins down how CTidOidMap files sub-order ids under trade ids and turns them into JSON text and
 * back. AddOid and FromJson both add to what the map holds, keeping repeats and the order of
 * sub-orders within a trade. The getters and ToPackageOidList then hand the content out, with
 * differing rules on whether the caller's list is replaced or extended.
 */
#include "db/TidOidMap.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::wstring>;

TEST(TidOidMapTest, JsonTextRoundTripsTradesAndSubOrdersInOrder)
{
    CTidOidMap map;
    // The result is the zero-based place within the trade: 0 for its first sub-order, 1 for the
    // second, and 0 again for a new trade.
    EXPECT_EQ(map.AddOid(L"1001", L"2002"), 0);
    EXPECT_EQ(map.AddOid(L"1001", L"2001"), 1);
    EXPECT_EQ(map.AddOid(L"1003", L"2003"), 0);
    const std::wstring text = map.ToJson();
    EXPECT_EQ(text, L"[{\"tid\":\"1001\",\"oids\":[{\"oid\":\"2002\"},{\"oid\":\"2001\"}]},"
                    L"{\"tid\":\"1003\",\"oids\":[{\"oid\":\"2003\"}]}]");

    CTidOidMap read;
    // Counts pairs, not trades: two sub-orders of 1001 and one of 1003 make 3.
    EXPECT_EQ(read.FromJson(text), 3);
    Texts oids;
    EXPECT_EQ(read.GetOids(L"1001", oids), 2);
    EXPECT_EQ(oids, (Texts{L"2002", L"2001"}));
    Texts tids;
    EXPECT_EQ(read.GetTids(tids), 2);
    EXPECT_EQ(read.ToJson(), text);
}

TEST(TidOidMapTest, EmptyMapWritesEmptyArray)
{
    EXPECT_EQ(CTidOidMap().ToJson(), L"[]");
}

TEST(TidOidMapTest, RepeatedSubOrderIsHeldAndWrittenTwice)
{
    CTidOidMap map;
    map.AddOid(L"1", L"9");
    map.AddOid(L"1", L"9");
    EXPECT_EQ(map.ToJson(), L"[{\"tid\":\"1\",\"oids\":[{\"oid\":\"9\"},{\"oid\":\"9\"}]}]");
    CTidOidMap read;
    EXPECT_EQ(read.FromJson(map.ToJson()), 2);
    std::vector<CPackageOid> pairs;
    EXPECT_EQ(read.ToPackageOidList(pairs), 2);
    EXPECT_EQ(pairs, (std::vector<CPackageOid>{{L"1", L"9"}, {L"1", L"9"}}));
}

TEST(TidOidMapTest, IdsWithQuotesAndBackslashesStayValidJson)
{
    CTidOidMap map;
    // The ids are 1"2 and 3\4', so both hold a character that JSON must escape. Reading them back
    // checks the escaping without fixing its exact form.
    map.AddOid(L"1\"2", L"3\\4'");
    CTidOidMap read;
    ASSERT_EQ(read.FromJson(map.ToJson()), 1);
    Texts oids;
    EXPECT_EQ(read.GetOids(L"1\"2", oids), 1);
    EXPECT_EQ(oids, (Texts{L"3\\4'"}));
}

TEST(TidOidMapTest, TextsThatHoldNoPairsAddNothing)
{
    // The text cut short contains a complete pair ahead of the break, yet must add nothing: a text
    // that does not parse is dropped whole.
    const wchar_t* const texts[] = {
        L"",
        L"   ",
        L"not json",
        L"{\"tid\":\"1\",\"oids\":[{\"oid\":\"2\"}]}", // an object, not an array
        L"[{\"tid\":\"1\",\"oids\":[{\"oid\":\"2\"}]", // cut short
        L"[{\"tid\":\"1\"}]",                          // no oids
        L"[{\"tid\":\"1\",\"oids\":\"2\"}]",           // oids not an array
        L"[{\"tid\":\"1\",\"oids\":[]}]",              // oids empty
        L"[]",
    };
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        CTidOidMap map;
        EXPECT_EQ(map.FromJson(text), 0);
        EXPECT_TRUE(map.IsEmpty());
    }
}

TEST(TidOidMapTest, LeadingControlCharactersAndMissingMembersAreTolerated)
{
    CTidOidMap map;
    // The element that has only "x" counts as a pair too, hence 2.
    EXPECT_EQ(map.FromJson(L"\r\n\t [{\"oids\":[{\"oid\":\"7\"},{\"x\":1}]}]"), 2);
    Texts oids;
    map.GetOids(L"", oids);
    // Without "tid" the sub-orders are filed under the empty trade id; an
    // element without "oid" gives an empty sub-order id.
    EXPECT_EQ(oids, (Texts{L"7", L""}));
    Texts tids;
    map.GetTids(tids);
    EXPECT_EQ(tids, (Texts{L""}));
}

TEST(TidOidMapTest, ReadingAppendsToTradesAlreadyHeld)
{
    CTidOidMap map;
    map.AddOid(L"1", L"a");
    // Gives the 2 pairs read from the text, not the 3 then held.
    EXPECT_EQ(map.FromJson(L"[{\"tid\":\"1\",\"oids\":[{\"oid\":\"b\"}]},"
                           L"{\"tid\":\"2\",\"oids\":[{\"oid\":\"c\"}]}]"),
              2);
    Texts oids;
    EXPECT_EQ(map.GetOids(L"1", oids), 2);
    EXPECT_EQ(oids, (Texts{L"a", L"b"}));
}

TEST(TidOidMapTest, GetOidsReplacesForOneTradeAndAppendsForAll)
{
    CTidOidMap map;
    map.AddOid(L"1", L"a");
    map.AddOid(L"2", L"b");
    map.AddOid(L"2", L"c");

    Texts oids{L"old"};
    EXPECT_EQ(map.GetOids(L"3", oids), 0); // not held: untouched
    EXPECT_EQ(oids, (Texts{L"old"}));
    EXPECT_EQ(map.GetOids(L"2", oids), 2); // replaced
    EXPECT_EQ(oids, (Texts{L"b", L"c"}));
    EXPECT_EQ(map.GetOids(L"", oids), 0); // every trade, appended
    EXPECT_EQ(oids, (Texts{L"b", L"c", L"a", L"b", L"c"}));

    Texts tids{L"x"};
    // The two trades are appended behind "x" and the result is 3, the length of the list rather
    // than the number of trades.
    EXPECT_EQ(map.GetTids(tids), 3);

    std::vector<CPackageOid> pairs;
    EXPECT_EQ(map.ToPackageOidList(pairs), 3);
    EXPECT_EQ(pairs, (std::vector<CPackageOid>{{L"1", L"a"}, {L"2", L"b"}, {L"2", L"c"}}));

    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    // Clearing also restarts the places: trade 1 held "a" before, yet "z" comes first.
    EXPECT_EQ(map.AddOid(L"1", L"z"), 0);
}

} // namespace
