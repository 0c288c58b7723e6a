#pragma once

// The decryption kit's proxy: loaded once per process from the kit's folder
// and started; then the client security tokens of the shops and the
// decryption of one order's receiver through it. The object holds the two
// interfaces the proxy hands out, each with its own reference on the
// library, for the life of the process; the proxy is never told to stop.
// Start runs during start-up on the UI thread, before any other thread
// exists; the token and data requests run on the caller's thread (the UI
// thread, or the workers of the account restore, the code import and the
// package builder) and share only the token list and the error text, both
// under their locks.

#include "db/TradeRecord.h"
#include "net/ApiResult.h"
#include "net/CallErrorText.h"
#include "net/DecryptionKit.h"
#include "net/DecryptionKitSettings.h"
#include "net/KitRecords.h"
#include "net/KitRequests.h"
#include "net/PlatformCallContext.h"
#include "net/SecTokenList.h"

#include <filesystem>
#include <string>
#include <vector>

/// The last failure text of the kit client, for the detail views to show.
extern CCallErrorText g_EndpointDecryptError;

/// The kit's result when no proxy was started.
inline constexpr int32_t kKitNotStartedCode = 20000;
/// Shown when the shop never obtained a security token in this run.
inline constexpr const wchar_t* kKitNoTokenText =
    L"请启动阿里PC保镖后，重启Orvane软件，才能正常查看用户敏感信息！！！";
/// Shown when the kit's answer is not JSON.
inline constexpr const wchar_t* kKitUnreadableAnswerText = L"解析解密内容失败！！！";

class CEndpointDecrypt {
public:
    /// Null eventParams: the program's security-event values.
    explicit CEndpointDecrypt(const DecryptionKitSettings& settings,
                              CSecTokenList& tokens = g_SecTokenList,
                              const IKitEventParams* eventParams = nullptr)
        : m_settings(settings), m_tokens(tokens), m_eventParams(eventParams)
    {
    }
    CEndpointDecrypt(const CEndpointDecrypt&) = delete;
    CEndpointDecrypt& operator=(const CEndpointDecrypt&) = delete;

    /// Loads the proxy library (the kit folder joined with its file name,
    /// taken in the program folder unless absolute) for each
    /// interface not yet held, then starts the proxy in mode "1". Returns the
    /// proxy's answer, or false when an interface is refused (logged).
    bool Start(const std::wstring& kitFolder);

    /// The seller's client security token from the proxy; empty on failure
    /// (logged, the kit's message in g_EndpointDecryptError).
    std::wstring GetCSecToken(const std::wstring& nick);
    /// The kit's answer to the data request (its data, or its message when
    /// the data is empty); empty on failure (logged, the kit's joined texts
    /// in g_EndpointDecryptError) and for a success without any text
    /// (kKitUnreadableAnswerText). Texts in the ANSI code page.
    std::string GetCTopData(const std::wstring& nick, const std::wstring& topToken,
                            const std::wstring& secToken, const std::string& query);
    /// Fetches the seller's token and keeps it in the token list; a failure
    /// keeps the token held before. Returns 0.
    ApiResult RefreshSecToken(const std::wstring& nick, const std::wstring& userId);

    /// Decrypts the order's receiver through the kit: receiverTexts becomes
    /// firstText (null: empty), name, address, mobile, phone. A mobile with an
    /// extension is stored as a virtual number and marked. 0, or
    /// kApiCancelled with the reason in g_EndpointDecryptError. The reserved
    /// arguments are not read.
    ApiResult DecryptReceiver(const std::wstring& nick, const std::wstring& tid,
                              const std::wstring& oaid, const TradeRecord* reserved1,
                              const wchar_t* firstText, const TradeRecord* reserved2,
                              std::vector<std::wstring>& receiverTexts,
                              const PlatformCallContext& context = DefaultPlatformCallContext());

private:
    std::filesystem::path ProxyLibraryPath(const std::wstring& kitFolder) const;
    const IKitEventParams& EventParams() const;

    const DecryptionKitSettings& m_settings;
    CSecTokenList& m_tokens;
    const IKitEventParams* m_eventParams;
    // Declared in load order, so the proxy's reference is dropped first.
    DynamicLibrary m_errorCodeModule;
    IErrorCode* m_errorCode = nullptr;
    DynamicLibrary m_proxyModule;
    IEndpointDecryptProxy* m_proxy = nullptr;
};

extern CEndpointDecrypt g_EndpointDecrypt;
