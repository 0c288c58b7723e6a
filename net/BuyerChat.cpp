/*
 * Formats one message address per call and sends it through a client object that is made on demand
 * and then reused. The free function goes through the global opener, which has no factory or key
 * of its own and so falls back to the system client and the credential list's main key.
 */
#include "net/BuyerChat.h"

#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "net/CredentialList.h"
#include "platform/ImClient.h"

CBuyerChatOpener g_BuyerChatOpener;

namespace {

class CSystemImClient final : public IImClient {
public:
    void SendMessageUrl(const std::wstring& address) override
    {
        OpenImMessageUrl(WideToUtf8A(address));
    }
};

std::wstring Encoded(const std::wstring& text)
{
    // UTF-8 conversion comes first because the escapes stand for bytes: a character of three UTF-8
    // bytes becomes three escapes.
    return UrlEncode(WideToUtf8A(text));
}

} // namespace

std::wstring BuildBuyerChatUrl(const std::wstring& sellerNick, const wchar_t* buyerOpenId,
                               const std::wstring& appKey)
{
    std::wstring url = L"Aliim:sendmsg?uid=cntaobao" + Encoded(sellerNick);
    url += L"&tositeid=cntaobao&suid=&touid=&siteid=cntaobao&status=2&portalId=&gid=&itemsId="
           L"&scene=chat&toRole=&source=&client=&encryptuid=&bizdomain=taobao&targetType=taobao";
    url += L"&openappkey=" + Encoded(appKey);
    url += L"&openUid=";
    // Appending a null pointer to a wstring is undefined, so an absent id must skip this step.
    if (buyerOpenId)
        url += Encoded(buyerOpenId);
    url += L"&sceneparam={\"toRole\":\"buyer\",\"bizRef\":\"\",\"text\":\"12345\"}";
    return url;
}

CBuyerChatOpener::CBuyerChatOpener(ImClientFactory factory, std::wstring appKey)
    : m_factory(std::move(factory)), m_appKey(std::move(appKey))
{
    // Calling an empty std::function throws, so the default goes in here and OpenBuyerChat can
    // call m_factory untested.
    if (!m_factory)
        m_factory = [] { return std::make_unique<CSystemImClient>(); };
}

void CBuyerChatOpener::OpenBuyerChat(const std::wstring& sellerNick, const wchar_t* buyerOpenId)
{
    if (!m_client) {
        m_client = m_factory();
        if (!m_client)
            return;
    }
    // Read at each call, since the global opener is constructed before start-up fills the
    // credential list.
    const std::wstring appKey = m_appKey.empty() ? g_CredentialList.MainAppKey() : m_appKey;
    m_client->SendMessageUrl(BuildBuyerChatUrl(sellerNick, buyerOpenId, appKey));
}

void OpenBuyerChat(const std::wstring& sellerNick, const wchar_t* buyerOpenId)
{
    g_BuyerChatOpener.OpenBuyerChat(sellerNick, buyerOpenId);
}
