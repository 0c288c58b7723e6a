#pragma once

// The decryption kit's proxy: loaded once per process from the kit's folder
// and started. The object holds the two interfaces the proxy hands out, each
// with its own reference on the library, for the life of the process; the
// proxy is never told to stop. Start runs during start-up on the UI thread,
// before any other thread exists.

#include "net/ApiResult.h"
#include "net/DecryptionKit.h"
#include "net/DecryptionKitSettings.h"

#include <filesystem>
#include <string>

class CEndpointDecrypt {
public:
    explicit CEndpointDecrypt(const DecryptionKitSettings& settings) : m_settings(settings) {}
    CEndpointDecrypt(const CEndpointDecrypt&) = delete;
    CEndpointDecrypt& operator=(const CEndpointDecrypt&) = delete;

    /// Loads the proxy library (the kit folder's text followed directly by
    /// its file name, taken in the program folder unless absolute) for each
    /// interface not yet held, then starts the proxy in mode "1". Returns the
    /// proxy's answer, or false when an interface is refused (logged).
    bool Start(const std::wstring& kitFolder);

    /// Fetches the seller's client security token from the proxy and keeps it
    /// in the per-seller token list.
    ApiResult RefreshSecToken(const std::wstring& nick, const std::wstring& userId);

private:
    std::filesystem::path ProxyLibraryPath(const std::wstring& kitFolder) const;

    const DecryptionKitSettings& m_settings;
    // Declared in load order, so the proxy's reference is dropped first.
    DynamicLibrary m_errorCodeModule;
    IErrorCode* m_errorCode = nullptr;
    DynamicLibrary m_proxyModule;
    IEndpointDecryptProxy* m_proxy = nullptr;
};

extern CEndpointDecrypt g_EndpointDecrypt;
