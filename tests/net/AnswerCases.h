#pragma once

// A table of answers for a reply parser: each row's code and error text, and
// the document handed out exactly when the code is kApiOk.

#include "common/JsonItemRef.h"
#include "net/ApiResult.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace daxtest {

struct AnswerCase {
    const char* note;
    std::string reply;
    ApiResult code;
    std::wstring text;
};

using AnswerParser = std::function<ApiResult(const std::string&, JsonItemRef&, std::wstring&)>;

inline void ExpectAnswers(const AnswerParser& parse, const std::vector<AnswerCase>& cases)
{
    for (const AnswerCase& row : cases) {
        SCOPED_TRACE(row.note);
        JsonItemRef json;
        std::wstring errorText = L"stale";
        EXPECT_EQ(parse(row.reply, json, errorText), row.code);
        EXPECT_EQ(errorText, row.text);
        EXPECT_EQ(json.Get() != nullptr, row.code == kApiOk);
    }
}

} // namespace daxtest
