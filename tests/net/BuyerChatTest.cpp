/*
 * Pins down the address that opens a chat with a buyer in the IM client, and how the opener gets
 * hold of that client. The URL tests compare the built text and check that special characters in
 * nicks and ids cannot add parameters. The opener test uses a factory that fails once and a client
 * that records the addresses it is sent.
 */
#include "net/BuyerChat.h"

#include "common/StringHelpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Sits between uid and openUid in the address. The app key at its end is the one the tests pass
// in, so the two must change together.
constexpr const wchar_t* kFixedPart =
    L"&tositeid=cntaobao&suid=&touid=&siteid=cntaobao&status=2&portalId=&gid=&itemsId="
    L"&scene=chat&toRole=&source=&client=&encryptuid=&bizdomain=taobao&targetType=taobao"
    L"&openappkey=12345678";
constexpr const wchar_t* kSceneParam =
    L"&sceneparam={\"toRole\":\"buyer\",\"bizRef\":\"\",\"text\":\"12345\"}";

// The address's parameters as the IM client splits them.
std::vector<std::wstring> Parameters(const std::wstring& url)
{
    std::vector<std::wstring> parts;
    SplitString(url.substr(url.find(L'?') + 1), L"&", parts);
    return parts;
}

// Writes into the test's own vector, because the opener takes ownership of the client; the vector
// must outlive both.
class RecordingImClient : public IImClient {
public:
    explicit RecordingImClient(std::vector<std::wstring>& sent) : m_sent(sent) {}
    void SendMessageUrl(const std::wstring& address) override { m_sent.push_back(address); }

private:
    std::vector<std::wstring>& m_sent;
};

} // namespace

TEST(BuyerChatUrlTest, PlainNickAndOpenId)
{
    EXPECT_EQ(BuildBuyerChatUrl(L"shop1", L"AAHx9_b", L"12345678"),
              std::wstring(L"Aliim:sendmsg?uid=cntaobaoshop1") + kFixedPart + L"&openUid=AAHx9_b" +
                  kSceneParam);
}

TEST(BuyerChatUrlTest, WithoutOpenIdTheOpenUidIsEmpty)
{
    const std::wstring url = BuildBuyerChatUrl(L"shop1", nullptr, L"12345678");
    // The next parameter follows directly after "openUid=", so the name stays in the address with
    // no value.
    EXPECT_NE(url.find(std::wstring(L"&openUid=") + kSceneParam), std::wstring::npos);
}

TEST(BuyerChatUrlTest, AwkwardNicksAndIdsStayInsideTheirParameters)
{
    // The plain address sets the expected number of parameters; an unescaped "&" in a nick or id
    // would raise it.
    const size_t plainCount = Parameters(BuildBuyerChatUrl(L"shop1", L"id", L"12345678")).size();
    const struct {
        const char* note;
        std::wstring nick, openId;
        std::wstring uid, openUid;
    } cases[] = {
        {"ampersand", L"a&b", L"x&touid=evil", L"uid=cntaobaoa%26b", L"openUid=x%26touid%3Devil"},
        {"hash", L"c#d", L"#frag", L"uid=cntaobaoc%23d", L"openUid=%23frag"},
        {"percent", L"50%off", L"%41", L"uid=cntaobao50%25off", L"openUid=%2541"},
        {"chinese nick, UTF-8", L"小店", L"AA", L"uid=cntaobao%E5%B0%8F%E5%BA%97", L"openUid=AA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const std::wstring url = BuildBuyerChatUrl(c.nick, c.openId.c_str(), L"12345678");
        const auto parameters = Parameters(url);
        EXPECT_EQ(parameters.size(), plainCount);
        EXPECT_EQ(parameters.front(), c.uid);
        // openUid is the last but one, with sceneparam after it. The id "%41" must become "%2541",
        // so that decoding gives "%41" back and not "A".
        EXPECT_EQ(parameters[parameters.size() - 2], c.openUid);
        EXPECT_EQ(url.find(L'#'), std::wstring::npos);
    }
}

TEST(BuyerChatOpenerTest, CreationIsRetriedUntilItWorksAndThenEveryCallSends)
{
    std::vector<std::wstring> sent;
    int creations = 0;
    CBuyerChatOpener opener(
        [&]() -> std::unique_ptr<IImClient> {
            if (++creations == 1)
                return nullptr; // no IM client yet
            return std::make_unique<RecordingImClient>(sent);
        },
        L"12345678");
    opener.OpenBuyerChat(L"shop1", L"b1");
    // The message for b1 is dropped, not queued: the first address sent later is the one for b2.
    EXPECT_TRUE(sent.empty());
    opener.OpenBuyerChat(L"shop1", L"b2");
    opener.OpenBuyerChat(L"shop2", nullptr);
    // One failed and one successful creation; the third call reuses the client.
    EXPECT_EQ(creations, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find(L"openUid=b2"), std::wstring::npos);
    EXPECT_NE(sent[1].find(L"uid=cntaobaoshop2"), std::wstring::npos);
}
