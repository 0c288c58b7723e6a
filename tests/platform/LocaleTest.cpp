#include "platform/Locale.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>
#include <locale>
#include <sstream>
#include <string>

namespace {

// The environment of a seller who starts the program with LANG unset.
class LocaleTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
    void TearDown() override { SetUp(); }
};

TEST_F(LocaleTest, CAndCppConvertWideTextAsUtf8WhileNumbersStayClassic)
{
    ASSERT_TRUE(SelectUtf8CharacterType());

    // The C library's conversion, as the log uses it.
    char bytes[8] = {};
    std::mbstate_t state{};
    ASSERT_EQ(std::wcrtomb(bytes, L'中', &state), 3u);
    EXPECT_STREQ(bytes, "\xE4\xB8\xAD");

    // The C++ global locale's conversion, as wide streams use it.
    using Convert = std::codecvt<wchar_t, char, std::mbstate_t>;
    const Convert& convert = std::use_facet<Convert>(std::locale());
    const std::wstring wide = L"导出 卖家's";
    std::string out(wide.size() * 4, '\0');
    state = {};
    const wchar_t* wideNext = nullptr;
    char* outNext = nullptr;
    ASSERT_EQ(convert.out(state, wide.data(), wide.data() + wide.size(), wideNext, out.data(),
                          out.data() + out.size(), outNext),
              Convert::ok);
    out.resize(static_cast<size_t>(outNext - out.data()));
    EXPECT_EQ(out, "\xE5\xAF\xBC\xE5\x87\xBA \xE5\x8D\x96\xE5\xAE\xB6's");

    // Numbers and collation are those of the classic locale, in C and C++.
    std::ostringstream number;
    number << 1234567.5;
    EXPECT_EQ(number.str(), "1.23457e+06");
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), '.');
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
}

} // namespace
