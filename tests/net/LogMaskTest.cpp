/*
 * Feeds text to four masking functions and compares the complete result with a literal, so a
 * change to the text around a masked value fails as well. MaskCredentialParams and
 * MaskPrivateParams take form or query text, while MaskCredentialMembers and MaskPrivateMembers
 * take JSON text; the Private pair masks buyer data and credentials in one call. A masked value
 * becomes six asterisks whatever its length or type. The rows of each table share no state, so
 * they can be added or reordered freely.
 */
#include "net/LogMask.h"

#include <gtest/gtest.h>

// Names are compared whole: sessions and my_session stay, and so does a bare session with no
// equals sign after it. A value runs to the next & or to the end of the text, and a name may also
// begin after the ? of an address. An empty value is masked too, session=&a=1 giving
// session=******&a=1, so the result does not tell whether anything was there.
TEST(LogMask, CredentialValuesAreMasked)
{
    const struct {
        const char* note;
        const char* text;
        const char* masked;
    } cases[] = {
        {"form body", "a=1&session=abc&b=2", "a=1&session=******&b=2"},
        {"first and last", "access_token=x&refresh_token=y",
         "access_token=******&refresh_token=******"},
        {"URL query", "http://h/p?session=abc&x=1", "http://h/p?session=******&x=1"},
        {"more secrets", "sec_token=1&code=2&random_num=3",
         "sec_token=******&code=******&random_num=******"},
        {"empty value", "session=&a=1", "session=******&a=1"},
        {"similar names stay", "sessions=1&my_session=2&session",
         "sessions=1&my_session=2&session"},
        {"nothing to mask", "plain text", "plain text"},
        {"empty", "", ""},
    };
    for (const auto& row : cases) {
        // The note names the failing row, and because EXPECT_EQ does not return, the rows after it
        // still run.
        SCOPED_TRACE(row.note);
        EXPECT_EQ(MaskCredentialParams(row.text), row.masked);
    }
}

// The complete value is replaced by one quoted string, whatever its type: the number 12345 gains
// quotes, and the object under token_result disappears with all it holds, so complete JSON stays
// valid JSON. The set of names differs from that for parameters: code is masked in a query but
// stays here.
TEST(LogMask, CredentialMembersAreMasked)
{
    // These rows depend on finding where a value ends. The quote in a\"b is escaped and must not
    // end it, or b would remain in the output. Inside a string value the quotes carry a backslash,
    // and the mask is written between the same escaped quotes to keep the outer string intact. In
    // a text cut off after the colon or within the value, the mask and its closing quote are still
    // written, but no closing brace is added.
    const struct {
        const char* note;
        const char* text;
        const char* masked;
    } cases[] = {
        {"string values", R"({"a":1,"access_token":"t1","refresh_token":"t2","secret":"s"})",
         R"({"a":1,"access_token":"******","refresh_token":"******","secret":"******"})"},
        {"blanks around the colon", R"({"token" : "abc" ,"x":2})",
         R"({"token" : "******" ,"x":2})"},
        {"number value", R"({"secret":12345,"b":2})", R"({"secret":"******","b":2})"},
        {"object value", R"({"token_result":{"access_token":"t","n":[1]},"c":3})",
         R"({"token_result":"******","c":3})"},
        {"escaped quote inside the value", R"({"secret":"a\"b","c":"d"})",
         R"({"secret":"******","c":"d"})"},
        {"JSON text held in a string",
         R"({"token_result":"{\"access_token\":\"t\",\"w\":1}","k":1})",
         R"({"token_result":"******","k":1})"},
        {"members inside a string value",
         R"({"data":"{\"access_token\":\"t1\",\"refresh_token\":\"t2\",\"w\":1}"})",
         R"({"data":"{\"access_token\":\"******\",\"refresh_token\":\"******\",\"w\":1}"})"},
        {"nested members", R"({"r":{"x":{"secret":"s"}}})", R"({"r":{"x":{"secret":"******"}}})"},
        {"a value that names a member stays", R"({"msg":"token","secret_hint":"x"})",
         R"({"msg":"token","secret_hint":"x"})"},
        {"similar names stay", R"({"tokens":"a","my_token":"b","code":"7"})",
         R"({"tokens":"a","my_token":"b","code":"7"})"},
        {"cut off after the colon", R"({"secret":)", R"({"secret":"******")"},
        {"cut off inside the value", R"({"secret":"abc)", R"({"secret":"******")"},
        {"not JSON", "receive data is empty!", "receive data is empty!"},
        {"empty", "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(MaskCredentialMembers(row.text), row.masked);
    }
}

// Whether name, mobile, phone or address_detail is masked depends on the enclosing object: name
// goes inside receiver but stays inside area. Names such as receiver_mobile or post_tel are masked
// wherever they stand in these rows, and post_addr goes as a complete object. City and state stay
// readable, and an empty phone is masked like a filled one.
TEST(LogMask, BuyerDataIsMaskedWithTheCredentials)
{
    // Neighbouring raw strings are joined with nothing between them, so the comma belongs at the
    // end of the first piece or the expected text no longer matches.
    const struct {
        const char* note;
        const char* text;
        const char* masked;
    } cases[] = {
        {"a full trade",
         R"({"trade":{"tid":"1","receiver_name":"张三","receiver_mobile":"13800000000",)"
         R"("receiver_phone":"0571-1","receiver_address":"文三路1号","receiver_city":"杭州市",)"
         R"("buyer_message":"快点","buyer_nick":"买家","status":"X"}})",
         R"({"trade":{"tid":"1","receiver_name":"******","receiver_mobile":"******",)"
         R"("receiver_phone":"******","receiver_address":"******","receiver_city":"杭州市",)"
         R"("buyer_message":"******","buyer_nick":"******","status":"X"}})"},
        {"a decrypted receiver list",
         R"({"receiver_list":{"receiver":[{"oaid":"O","name":"李四","mobile":"139",)"
         R"("phone":"","address_detail":"西湖1号","state":"浙江省"},{"name":"王五"}]}})",
         R"({"receiver_list":{"receiver":[{"oaid":"O","name":"******","mobile":"******",)"
         R"("phone":"******","address_detail":"******","state":"浙江省"},{"name":"******"}]}})"},
        {"a gift parcel's receiver",
         R"({"tid":"1","receiver_detail":"文三路1号","receiver_mask_addr":"张三,138"})",
         R"({"tid":"1","receiver_detail":"******","receiver_mask_addr":"******"})"},
        {"a name outside a receiver stays", R"({"area":{"name":"杭州"},"title":"商品"})",
         R"({"area":{"name":"杭州"},"title":"商品"})"},
        {"decrypted values", R"({"data_decrypt_list":[{"object_id":"0","decrypted_data":"张三"}]})",
         R"({"data_decrypt_list":[{"object_id":"0","decrypted_data":"******"}]})"},
        {"trades held as text",
         R"({"jdp_response":"{\"trade\":{\"receiver_name\":\"张三\",\"tid\":1}}"})",
         R"({"jdp_response":"{\"trade\":{\"receiver_name\":\"******\",\"tid\":1}}"})"},
        {"a Doudian order",
         R"({"post_receiver":"张三","post_tel":"138","post_addr":{"detail":"x"}})",
         R"({"post_receiver":"******","post_tel":"******","post_addr":"******"})"},
        {"credentials too", R"({"access_token":"t","buyer_nick":"b"})",
         R"({"access_token":"******","buyer_nick":"******"})"},
        {"receivers nested without end stay bounded",
         R"({"receiver":{"receiver":{"receiver":{"name":"x"}}}})",
         R"({"receiver":{"receiver":{"receiver":{"name":"******"}}}})"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(MaskPrivateMembers(row.text), row.masked);
    }
}

// Plain parameters are masked without decoding their value. A parameter holding JSON is
// percent-decoded for the search, and the decoded form is written out when a member was masked:
// param=%7B%22recipient... becomes param={"recipient":.... Without buyer data it keeps its encoded
// spelling, as with tid 1.
TEST(LogMask, BuyerDataInRequestsIsMasked)
{
    // The flag verify_receiver_info=1 stays although its neighbours verify_mobile and verify_name
    // are masked, so a match on the verify_ prefix would be too wide.
    const struct {
        const char* note;
        const char* text;
        const char* masked;
    } cases[] = {
        {"a receiver sent as keys", "receiver_name=%E5%BC%A0%E4%B8%89&receiver_mobile=138&x=1",
         "receiver_name=******&receiver_mobile=******&x=1"},
        {"the buyer filter of a list", "buyer_nick=%E4%B9%B0%E5%AE%B6&page_no=1",
         "buyer_nick=******&page_no=1"},
        {"the buyers of a service check", "buyer_nicks=a%2Cb&x=1", "buyer_nicks=******&x=1"},
        {"a gift waybill's receiver and its checks of the buyer",
         "receiver_detail=%E6%96%87%E4%B8%89%E8%B7%AF&receiver_mask_addr=%E5%BC%A0%E4%B8%89%2C138"
         "&verify_receiver_info=1&verify_mobile=138&verify_name=%E5%BC%A0&verify_buyer_nick=b"
         "&verify_buyer_uid=u&verify_card=1101&tids=1",
         "receiver_detail=******&receiver_mask_addr=******&verify_receiver_info=1"
         "&verify_mobile=******&verify_name=******&verify_buyer_nick=******"
         "&verify_buyer_uid=******&verify_card=******&tids=1"},
        {"a receiver inside a JSON parameter",
         "method=cainiao.waybill.ii.get&param=%7B%22recipient%22%3A%7B%22mobile%22%3A%22139%22%2C"
         "%22name%22%3A%22x%22%7D%7D&session=s",
         "method=cainiao.waybill.ii.get&param={\"recipient\":{\"mobile\":\"******\","
         "\"name\":\"******\"}}&session=******"},
        {"JSON without buyer data stays encoded", "param=%7B%22tid%22%3A1%7D",
         "param=%7B%22tid%22%3A1%7D"},
        {"nothing to mask", "method=taobao.trade.fullinfo.get&tid=1",
         "method=taobao.trade.fullinfo.get&tid=1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(MaskPrivateParams(row.text), row.masked);
    }
}
