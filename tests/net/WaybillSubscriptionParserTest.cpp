/*
 * Checks the parser that turns a stored subscription, JSON wrapped in Base64, back into nested
 * records of branches, addresses, services and attributes. Each test encodes its JSON the way the
 * stored column holds it and passes the result to the parser with a record to fill. The first test
 * covers field values and their defaults, the second reuses one record over good and bad input,
 * and the last feeds damaged copies of the sample.
 */
#include "net/WaybillSubscriptionParser.h"

#include "common/Base64.h"
#include "common/JsonReadHelpers.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>

namespace {

// A subscription object as the search answer gives it.
constexpr const char* kSubscription = R"({
  "cp_code": "YTO", "cp_type": "2",
  "waybill_branch_account_cols": {"waybill_branch_account": [
    {"allocated_quantity": "100", "branch_code": "B1", "branch_name": "滨江网点",
     "branch_status": "1", "cancel_quantity": "3", "print_quantity": "40", "quantity": "57",
     "segment_code": "S1",
     "shipp_address_cols": {"address_dto": [
       {"province": "浙江省", "city": "杭州市", "district": "滨江区", "town": "", "detail": "江南大道'1'号"},
       {"province": "浙江省", "city": "宁波市", "district": "鄞州区", "detail": "中山路"}]},
     "service_info_cols": {"service_info_dto": [
       {"service_name": "保价", "service_code": "SVC-INSURE", "service_desc": "d", "required": "true",
        "service_attribute_dto": [{"attribute_code": "value", "attribute_name": "金额", "attribute_type": "number"}]},
       {"service_name": "代收", "service_code": "SVC-COD", "required": "True",
        "service_attribute_dto": [{"attribute_code": "cod", "attribute_name": "代收金额", "attribute_type": "number"}]}]}},
    {"branch_code": "B2", "branch_status": "x9", "quantity": ""}]}})";

// Passes the byte count explicitly, so the UTF-8 text is encoded by its size in bytes and not by
// its number of characters.
std::wstring Stored(const std::string& json)
{
    return Base64EncodeToString(json.data(), static_cast<long long>(json.size()));
}

// Narrowing each wide character to one byte loses nothing here because Base64 text is plain ASCII.
std::string DecodedJson(const std::wstring& base64)
{
    return Base64DecodeToStringA(std::string(base64.begin(), base64.end()).c_str());
}

} // namespace

TEST(WaybillSubscriptionParserTest, BranchAccountsAddressesAndServices)
{
    WaybillSubscription subscription;
    ASSERT_TRUE(ParseWaybillSubscriptions(Stored(kSubscription), subscription));
    EXPECT_EQ(subscription.cp_code, L"YTO");
    EXPECT_EQ(subscription.cp_type, 2);
    ASSERT_EQ(subscription.branch_accounts.size(), 2u);

    const WaybillBranchAccount& first = subscription.branch_accounts[0];
    // The sample gives its numbers as JSON strings, so "100" has to be converted and not just read
    // as a number.
    EXPECT_EQ(first.allocated_quantity, 100);
    EXPECT_EQ(first.branch_code, L"B1");
    EXPECT_EQ(first.branch_name, L"滨江网点");
    EXPECT_EQ(first.branch_status, 1);
    EXPECT_EQ(first.cancel_quantity, 3);
    EXPECT_EQ(first.print_quantity, 40);
    EXPECT_EQ(first.quantity, 57);
    EXPECT_EQ(first.segment_code, L"S1");
    ASSERT_EQ(first.addresses.size(), 2u);
    // The single quotes inside the street text must pass through unchanged.
    EXPECT_EQ(first.addresses[0].detail, L"江南大道'1'号");
    EXPECT_EQ(first.addresses[0].district, L"滨江区");
    EXPECT_EQ(first.addresses[1].city, L"宁波市");
    EXPECT_EQ(first.addresses[1].town, L"") << "a missing town is not taken from elsewhere";
    ASSERT_EQ(first.services.size(), 2u);
    EXPECT_TRUE(first.services[0].required);
    EXPECT_FALSE(first.services[1].required) << "only the exact text true";
    EXPECT_EQ(first.services[1].service_desc, L"");
    // Attributes are kept per service here, apart from the single service_attributes text of the
    // branch checked below.
    ASSERT_EQ(first.services[0].attributes.size(), 1u);
    EXPECT_EQ(first.services[0].attributes[0].attribute_name, L"金额");
    // The branch has one such text for all its services, so with two services the later one's
    // attributes are what remains. It is Base64 again and needs decoding before the search.
    EXPECT_NE(DecodedJson(first.service_attributes).find("代收金额"), std::string::npos)
        << "the last service's attributes";

    // This branch has hardly any fields. A missing name becomes the fixed placeholder, "x9" and ""
    // both become 0, and absent lists stay empty without making the parse fail.
    const WaybillBranchAccount& second = subscription.branch_accounts[1];
    EXPECT_EQ(second.branch_name, kUnnamedBranchName);
    EXPECT_EQ(second.branch_status, 0) << "non-numeric";
    EXPECT_EQ(second.quantity, 0) << "empty";
    EXPECT_TRUE(second.addresses.empty());
    EXPECT_TRUE(second.services.empty());
    EXPECT_EQ(second.service_attributes, L"");
}

TEST(WaybillSubscriptionParserTest, RecordEmptiedAndBadTextRefused)
{
    // One record serves every call on purpose: it is filled first, so the checks after the failed
    // parse prove that old contents are cleared and not left for the caller to mistake for new
    // ones.
    WaybillSubscription subscription;
    ASSERT_TRUE(ParseWaybillSubscriptions(Stored(kSubscription), subscription));
    EXPECT_FALSE(ParseWaybillSubscriptions(Stored("not json"), subscription));
    EXPECT_TRUE(subscription.cp_code.empty());
    EXPECT_TRUE(subscription.branch_accounts.empty());
    EXPECT_FALSE(ParseWaybillSubscriptions(L"", subscription));

    // The same record works again after two failures. An object without branch accounts still
    // counts as a successful parse.
    ASSERT_TRUE(
        ParseWaybillSubscriptions(Stored(R"({"cp_code":"ZTO","cp_type":"-"})"), subscription));
    EXPECT_EQ(subscription.cp_type, 0) << "non-numeric cp_type";
    EXPECT_TRUE(subscription.branch_accounts.empty());
}

TEST(WaybillSubscriptionParserTest, MangledStoredTextsDoNotCrash)
{
    // The result is ignored because a damaged copy may still be valid JSON; the test asks only
    // that the parser gets through. A fresh record per copy keeps one input from affecting the
    // next.
    daxtest::ForEachMangledCopy(kSubscription, "{}[]\":,", 300, 17u, [](const std::string& text) {
        WaybillSubscription subscription;
        ParseWaybillSubscriptions(Stored(text), subscription);
    });
}
