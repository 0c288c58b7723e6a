/*
 * Checks the rules behind the gift account dialogs without any window: the warning for each
 * refused binding, the storing of an accepted authorisation string, and the check and merge of the
 * sender's name and phone. The storing test uses a real gift database from GiftBindWorld, the
 * others work on values alone.
 */
#include "goods/GiftBinding.h"

#include "tests/goods/GiftBindTestWorld.h"

#include <gtest/gtest.h>

TEST(GiftBindingTest, EveryRefusedBindingHasItsWarning)
{
    const struct {
        int result;
        const wchar_t* text;
    } cases[] = {
        {-2, L"输入的授权字符串无效，不符合标准，请从网站上拷贝正确的授权字符串"},
        {-1, L"获取服务器地址失败，请联系客服"},
        {0, L"效验授权字符串无效，请正确绑定授权字符串"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GiftBindFailureText(c.result), c.text) << c.result;
    // Null stands for no warning, here for the accepted result 1.
    EXPECT_EQ(GiftBindFailureText(1), nullptr);
}

TEST(GiftBindingTest, TheAcceptedStringReplacesTheStoredOne)
{
    daxtest::GiftBindWorld world;
    // The database must be open before the string is read or stored.
    ASSERT_TRUE(world.Services().openDatabase());
    EXPECT_EQ(world.m_gift.GetGiftAuthString(), L"");
    StoreGiftAuthString(world.m_gift, daxtest::kGoodAuthString);
    EXPECT_EQ(world.m_gift.GetGiftAuthString(), daxtest::kGoodAuthString);
    StoreGiftAuthString(world.m_gift, L"b:k2:s2:S'2");
    // The second store overwrites the row of the first, and the apostrophe in S'2 arrives
    // unchanged.
    EXPECT_EQ(world.StoredConfig(L"TB", 1), L"b:k2:s2:S'2|1") << "one row, apostrophe kept";
}

TEST(GiftBindingTest, TheSenderNeedsANameAndAPhone)
{
    const struct {
        const wchar_t* name;
        const wchar_t* phone;
        const wchar_t* warning;
    } cases[] = {
        {L"", L"13800000000", L"输入发件人姓名"},
        {L"", L"", L"输入发件人姓名"}, // the name is asked for first
        {L"张三", L"", L"输入发件人手机号码"},
        {L"张三", L"13800000000", nullptr},
    };
    for (const auto& c : cases) {
        const wchar_t* warning = CheckGiftSenderInput(c.name, c.phone);
        if (c.warning == nullptr)
            EXPECT_EQ(warning, nullptr);
        else
            EXPECT_STREQ(warning, c.warning);
    }

    SenderInfo stored{L"浙江省",      L"杭州市", L"西湖区",      L"",
                      L"文三路 1 号", L"旧名",   L"13900000000", L"0571-1"};
    SenderInfo expected = stored;
    // The name and mobile come from the input, the remaining members from the stored sender.
    expected.sender_name = L"张三";
    expected.sender_mobile = L"13800000000";
    EXPECT_EQ(WithGiftSenderInput(stored, L"张三", L"13800000000"), expected)
        << "the address and the landline stay";
}
