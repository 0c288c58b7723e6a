#pragma once

// CPelkClient: the client of the partner print-data service. Before the
// partner delivery-note print prints a package it posts the package's
// e-waybill print data there: one signed JSON object per package, answered
// with {"code":"1000",...} on success or a "msg" otherwise. The service's
// address (port 8099, path "/pelk/postPelkPrintData") and the word the sign
// is made with are deployment settings ([pelk] url and signword of
// daxClient.ini); without them nothing is sent.
//
// The body carries the shop's session and the receiver: the exchange log
// masks shop_session, sign, receiver_name and receiver_mobile, and a plain
// HTTP address that is not loopback is logged as a warning once.
//
// Threads: one request at a time from the caller's print worker; the
// settings are read-only after start-up.

#include "net/AlibabaClient.h"

#include <filesystem>
#include <string>

class ManualResetEvent;

/// One package's print data. The caller fills everything but type,
/// timestamp and sign, which BuildPelkPrintDataRequest sets.
struct PelkPrintDataRequest {
    std::wstring type;
    std::wstring waybillcode;
    std::wstring timestamp;
    std::wstring sign;
    std::wstring express;
    std::wstring receiver_province;
    std::wstring receiver_city;
    std::wstring receiver_name;
    std::wstring receiver_mobile;
    std::wstring tid;
    std::wstring printdata;
    std::wstring printcustom;
    std::wstring userid;
    std::wstring printdata_sign;
    std::wstring template_url;
    std::wstring shop_session;
};

class CPelkClient : public CAlibabaClient {
public:
    using CAlibabaClient::CAlibabaClient;

    /// The agreed word of the sign; empty until set (nothing is sent).
    void SetSignWord(const std::string& word);
    std::string SignWord() const;

    /// Skips leading blanks and control bytes and reads the rest as JSON:
    /// kApiNotJson ("解析json失败") when it is not; kApiOk with the document
    /// when its first "code" (at any depth) is "1000"; otherwise
    /// kApiCancelled with the first "msg" as the error text.
    ApiResult ParseResult(const std::string& reply, JsonItemRef& json,
                          std::wstring& errorText) override;
    /// Queued requests are not used with this service: the base completes them.
    int OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>& record,
                        const xnet::HttpResponse& response) override;
    /// The body with the session, the sign and the receiver masked.
    std::string RequestLogText(const std::string& request) const override;

private:
    mutable std::mutex m_wordMutex;
    std::string m_signWord;
};

extern CPelkClient g_PelkClient;

/// Lower-case hex MD5 of word + type + waybillcode + timestamp + word, the
/// joined text in the ANSI code page.
std::wstring SignPelkPrintData(const PelkPrintDataRequest& request, const std::string& word);

/// Sets type "TB", timestamp (local now) and sign, then writes the sixteen
/// members as strings (empty ones as ""), in ascending key order, compact, as
/// UTF-8 followed by a line feed. Lone backslashes become blanks.
std::string BuildPelkPrintDataRequest(PelkPrintDataRequest& request, const std::string& word);

/// Builds and posts the request on the calling thread. Without an address or
/// a sign word nothing is sent: kApiCancelled with a text that says which
/// setting is missing. Otherwise the result of the service's reply (see
/// ParseResult) or of a failed transfer; the reply document is dropped.
ApiResult PostPelkPrintData(CPelkClient& client, PelkPrintDataRequest& request,
                            ManualResetEvent* cancel, std::wstring& errorText);

/// The same with the caller's request kind and header block; the reply
/// document (when one was parsed) is handed back.
ApiResult PostPelkPrintData(CPelkClient& client, PelkPrintDataRequest& request, int kind,
                            const std::string& header, ManualResetEvent* cancel, JsonItemRef& reply,
                            std::wstring& errorText);

/// Reads [pelk] url and signword into the client; missing keys leave them empty.
void LoadPelkSettings(CPelkClient& client, const std::filesystem::path& settingsFile);

/// What a post without its settings says.
inline constexpr const wchar_t* kPelkNoUrlText = L"未设置打印数据服务地址([pelk] url)";
inline constexpr const wchar_t* kPelkNoWordText = L"未设置打印数据服务签名([pelk] signword)";
