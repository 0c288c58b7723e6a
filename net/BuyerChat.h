#pragma once

// Opening a chat with a trade's buyer in the platform's IM client, from the
// trade detail view: the program builds the client's "Aliim:sendmsg?"
// message address and hands it to the client's object, which opens the
// chat. The object is created on the first call that can create it and kept
// until exit; every call sends its address. UI thread only, no lock.

#include <functional>
#include <memory>
#include <string>

/// The IM client's object: takes one message address.
class IImClient {
public:
    virtual ~IImClient() = default;
    virtual void SendMessageUrl(const std::wstring& address) = 0;
};

/// Creates the IM client's object; null when no client is available.
using ImClientFactory = std::function<std::unique_ptr<IImClient>()>;

/// The message address. The seller nick, the buyer's open id and the app key
/// are percent-encoded (UTF-8), so no value can add or cut a parameter; an
/// absent open id leaves "&openUid=" empty.
std::wstring BuildBuyerChatUrl(const std::wstring& sellerNick, const wchar_t* buyerOpenId,
                               const std::wstring& appKey);

class CBuyerChatOpener {
public:
    /// Null factory: the system's IM client; empty app key: the program's
    /// main platform app key.
    explicit CBuyerChatOpener(ImClientFactory factory = nullptr, std::wstring appKey = {});

    /// Creates the client's object when none is held (a failure ends the
    /// call; the next one tries again), then sends the chat's address.
    void OpenBuyerChat(const std::wstring& sellerNick, const wchar_t* buyerOpenId);

private:
    ImClientFactory m_factory;
    std::wstring m_appKey;
    std::unique_ptr<IImClient> m_client;
};

extern CBuyerChatOpener g_BuyerChatOpener;

/// g_BuyerChatOpener.OpenBuyerChat.
void OpenBuyerChat(const std::wstring& sellerNick, const wchar_t* buyerOpenId);
