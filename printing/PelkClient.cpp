/*
 * Signs, sends and judges the print-data posts. LoadPelkSettings must have supplied address and
 * word first; PostPelkPrintData then checks both, has BuildPelkPrintDataRequest stamp, sign and
 * serialise the request, and passes the body to the base client's SendSync. ParseResult turns the
 * reply into a result, and RequestLogText gives the form of the body that may be logged.
 */
#include "printing/PelkClient.h"

#include "common/Digest.h"
#include "common/JsonReadHelpers.h"
#include "common/JsonWriteHelpers.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "net/ApiAnswerParser.h"
#include "net/PlainHttpWarning.h"
#include "platform/PrivateProfile.h"

#include <json/reader.h>
#include <memory>

CPelkClient g_PelkClient;

namespace {

constexpr const char* kJsonHeader = "Accept: */*\r\nContent-Type: application/json;charset=UTF-8";

// The members the log must not show.
constexpr const char* kMaskedMembers[] = {"shop_session", "sign", "receiver_name",
                                          "receiver_mobile"};

} // namespace

void CPelkClient::SetSignWord(const std::string& word)
{
    std::lock_guard lock(m_wordMutex);
    m_signWord = word;
}

std::string CPelkClient::SignWord() const
{
    // Returned by value, so the caller's copy stays valid after the lock is released, even if the
    // word is set again.
    std::lock_guard lock(m_wordMutex);
    return m_signWord;
}

ApiResult CPelkClient::ParseResult(const std::string& reply, JsonItemRef& json,
                                   std::wstring& errorText)
{
    JsonItemRef document;
    if (ParseAnswerJson(reply, document, errorText) != kApiOk)
        return kApiNotJson;
    // The document is handed over only on this path; after a refusal json keeps what it held and
    // only errorText is set.
    if (JsonGetStringA(document, "code") == "1000") {
        json = std::move(document);
        return kApiOk;
    }
    errorText = Utf8ToWide(JsonGetStringA(document, "msg"));
    return kApiCancelled;
}

int CPelkClient::OnAsyncResponse(const std::shared_ptr<AsyncRequestRecord>&,
                                 const xnet::HttpResponse&)
{
    return 0;
}

std::string CPelkClient::RequestLogText(const std::string& request) const
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value body;
    // Text that cannot be parsed cannot be masked either, so only its size is reported and none of
    // its content.
    if (!reader->parse(request.data(), request.data() + request.size(), &body, nullptr) ||
        !body.isObject())
        return "(a body that is not a JSON object, " + std::to_string(request.size()) + " bytes)";
    for (const char* member : kMaskedMembers)
        if (body.isMember(member))
            body[member] = "******";
    std::string text = JsonValueToUtf8Text(body);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::wstring SignPelkPrintData(const PelkPrintDataRequest& request, const std::string& word)
{
    const std::wstring wideWord = Utf8ToWide(word);
    // With the word "k", type "TB", waybillcode "77" and timestamp T, the hashed text is
    // "kTB77Tk". There are no separators, so the order of the parts is part of the agreement with
    // the service.
    const std::string joined =
        WideToAnsi(wideWord + request.type + request.waybillcode + request.timestamp + wideWord);
    return Utf8ToWide(Md5HexOfString(joined.c_str()));
}

std::string BuildPelkPrintDataRequest(PelkPrintDataRequest& request, const std::string& word)
{
    // Type and timestamp are covered by the sign, so both must be set before it is computed. The
    // caller's request is changed, and building it again gives a fresh timestamp and sign.
    request.type = L"TB";
    request.timestamp = FormatNow();
    request.sign = SignPelkPrintData(request, word);
    // The order of this list does not reach the body, because Json::Value keeps an object's
    // members sorted by key.
    const std::pair<const char*, const std::wstring*> members[] = {
        {"type", &request.type},
        {"waybillcode", &request.waybillcode},
        {"timestamp", &request.timestamp},
        {"sign", &request.sign},
        {"express", &request.express},
        {"receiver_province", &request.receiver_province},
        {"receiver_city", &request.receiver_city},
        {"receiver_name", &request.receiver_name},
        {"receiver_mobile", &request.receiver_mobile},
        {"tid", &request.tid},
        {"printdata", &request.printdata},
        {"printcustom", &request.printcustom},
        {"printdata_sign", &request.printdata_sign},
        {"template_url", &request.template_url},
        {"shop_session", &request.shop_session},
        {"userid", &request.userid},
    };
    Json::Value body(Json::objectValue);
    for (const auto& [key, text] : members)
        JsonSetStringUtf8(body, key, *text, L"");
    return JsonValueToUtf8Text(body);
}

ApiResult PostPelkPrintData(CPelkClient& client, PelkPrintDataRequest& request,
                            ManualResetEvent* cancel, std::wstring& errorText)
{
    JsonItemRef reply;
    // Kind 0 with the default JSON header; the reply lives only in this local, so callers of this
    // overload get just the result and the error text.
    return PostPelkPrintData(client, request, 0, kJsonHeader, cancel, reply, errorText);
}

ApiResult PostPelkPrintData(CPelkClient& client, PelkPrintDataRequest& request, int kind,
                            const std::string& header, ManualResetEvent* cancel, JsonItemRef& reply,
                            std::wstring& errorText)
{
    const std::string url = client.GetUrl(kind);
    // Read once, so the word tested for emptiness is the same one the body is signed with.
    const std::string word = client.SignWord();
    if (url.empty() || word.empty()) {
        // When both settings are missing, the address is the one reported. The text is also kept
        // in the client, for callers that read LastErrorText instead of errorText.
        errorText = url.empty() ? kPelkNoUrlText : kPelkNoWordText;
        client.SetLastErrorText(errorText);
        return kApiCancelled;
    }
    WarnPlainHttpOnce(url, "a shop's session and a receiver");
    const std::string body = BuildPelkPrintDataRequest(request, word);
    return client.SendSync(kind, body, header, cancel, reply, errorText);
}

void LoadPelkSettings(CPelkClient& client, const std::filesystem::path& settingsFile)
{
    // An absent key yields "", which replaces an earlier value, so loading again from a file
    // without the keys switches posting off.
    client.SetUrl(GetPrivateProfileString("pelk", "url", "", 1024, settingsFile));
    client.SetSignWord(GetPrivateProfileString("pelk", "signword", "", 256, settingsFile));
}
