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
