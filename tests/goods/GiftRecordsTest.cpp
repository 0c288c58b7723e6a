/*
 * Guards three plain data types whose order or spelling other code depends on: the waybill reply
 * record, the table that ties request names to members, and the package row with its insert
 * statement. The checks need neither a database nor a site, because they look only at values and
 * at the built SQL text.
 */
#include "db/GiftPackageStatements.h"
#include "goods/GiftWaybillRequest.h"
#include "goods/WaybillReplyRecord.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(GiftRecordsTest, ReplyRecordByPosition)
{
    const WaybillReplyRecord untouched;
    EXPECT_EQ(untouched.position3, L"") << "an untouched record has no waybill number";
    EXPECT_EQ(untouched, (WaybillReplyRecord{}));

    // The four values differ, so two swapped positions would be noticed.
    const CloudPrintWaybillItem item{L"1", L"YT1", L"{\"k\":1}", L"PYT1"};
    const WaybillReplyRecord reply = ToWaybillReplyRecord(item);
    EXPECT_EQ(reply, (WaybillReplyRecord{L"1", L"YT1", L"{\"k\":1}", L"PYT1"}));
    WaybillReplyRecord copy = reply;
    copy.position2 = L"changed";
    EXPECT_EQ(reply.position2, L"YT1") << "copies are independent";
}

TEST(GiftRecordsTest, RequestFieldsInWireOrder)
{
    // The order and the exact spelling, "provice" included, are both part of what is checked; a
    // renamed or moved entry fails at its index.
    const char* expected[] = {"type",
                              "express_code",
                              "goods_code",
                              "sender_city",
                              "sender_detail",
                              "sender_district",
                              "sender_provice",
                              "sender_town",
                              "sender_mobile",
                              "sender_name",
                              "sender_phone",
                              "tids",
                              "shop_id",
                              "seller_nick",
                              "receiver_city",
                              "receiver_detail",
                              "receiver_district",
                              "receiver_provice",
                              "receiver_town",
                              "receiver_mobile",
                              "receiver_name",
                              "receiver_phone",
                              "receiver_mask_addr",
                              "oaid",
                              "verify_receiver_info",
                              "verify_mobile",
                              "verify_name",
                              "verify_buyer_nick",
                              "verify_buyer_uid",
                              "verify_card"};
    // Stops the test when the lengths differ, because the loop uses one index for both arrays and
    // would otherwise read past the shorter one.
    ASSERT_EQ(std::size(kGiftWaybillRequestFields), std::size(expected));
    GiftWaybillRequest request;
    std::set<std::wstring*> members;
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(kGiftWaybillRequestFields[i].name, expected[i]);
        // The table stores a pointer to member, which is applied to this request to reach the
        // actual string.
        std::wstring& field = request.*kGiftWaybillRequestFields[i].field;
        EXPECT_EQ(field, L"") << expected[i];
        // Collects addresses, not texts, since all the strings are empty. If two names pointed to
        // the same member, the set would end with 29 entries instead of 30.
        members.insert(&field);
    }
    EXPECT_EQ(members.size(), 30u) << "each name has its own member";
}

TEST(GiftRecordsTest, PackageRowReadBackFieldIsNotWritten)
{
    GiftPackageRow row;
    EXPECT_EQ(row.id, 0);
    EXPECT_EQ(row.price, 0);
    row.tids = L"T1";
    row.consign_status = GiftConsignStatus::kNone;
    // A date that nothing else in the row contains, so finding it in the SQL could only mean that
    // this field was copied.
    row.dbcreated = L"1999-01-01 00:00:00";
    const std::wstring sql = BuildGiftPackageInsertSql(L"", row);
    EXPECT_EQ(sql.find(L"1999-01-01"), std::wstring::npos) << "the insert stamps dbcreated itself";
    EXPECT_NE(sql.find(L"'NONE'"), std::wstring::npos);
    // A set drops equal texts, so the comparison also proves that the four states differ.
    // "SUCCESSED" is the spelling kept in the database, and a search for succeeded parcels has to
    // use the same one.
    const std::set<std::wstring> states = {GiftConsignStatus::kWaitSellerSendGoods,
                                           GiftConsignStatus::kSucceeded,
                                           GiftConsignStatus::kFailed, GiftConsignStatus::kNone};
    EXPECT_EQ(states, (std::set<std::wstring>{L"WAIT_SELLER_SEND_GOODS", L"SUCCESSED", L"FAILED",
                                              L"NONE"}));
}
