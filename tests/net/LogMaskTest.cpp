#include "net/LogMask.h"

#include <gtest/gtest.h>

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
        SCOPED_TRACE(row.note);
        EXPECT_EQ(MaskCredentialParams(row.text), row.masked);
    }
}

TEST(LogMask, CredentialMembersAreMasked)
{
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
