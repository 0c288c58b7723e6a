#pragma once

// Decrypting one order's receiver for the detail views (and the package
// builder): through the decryption kit first, then, when that fails, the
// platform's own OAID decryption. Synchronous on the caller's thread.

#include "net/EndpointDecrypt.h"

#include <string>
#include <vector>

/// receiverTexts becomes firstText (null: empty), name, address, mobile,
/// phone. 0 on success; otherwise the platform path's code, with its text in
/// g_EndpointDecryptError for the caller to show. The reserved arguments are
/// not read. The cancel event ends the platform path's retry waits.
ApiResult DecryptReceiverInfo(const std::wstring& nick, const std::wstring& tid,
                              const std::wstring& oaid, const TradeRecord* reserved1,
                              const wchar_t* firstText, const TradeRecord* reserved2,
                              std::vector<std::wstring>& receiverTexts,
                              CEndpointDecrypt& kit = g_EndpointDecrypt,
                              const PlatformCallContext& context = DefaultPlatformCallContext(),
                              ManualResetEvent* cancel = nullptr);
