// The kit's token and data requests and the decryption of a receiver
// through them.

#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "net/EndpointDecrypt.h"
#include "net/OnceToken.h"
#include "net/QimenCalls.h"
#include "net/TradeLevelCalls.h"
#include "net/TradeLevelRequests.h"

CCallErrorText g_EndpointDecryptError;

namespace {

// Copies by iterators, so a NUL inside the text is kept and does not end it.
std::string ToStd(const KitText& text)
{
    return std::string(text.begin(), text.end());
}

// The kit's texts of a failure, joined for the log.
std::string JoinedFailure(const KitResult& result)
{
    // subMsg is the one wide text among them and is converted so that the joined line has a single
    // encoding.
    return ToStd(result.msg) + " subCode:" + ToStd(result.subCode) +
           " subMsg:" + WideToAnsi(std::wstring(result.subMsg.begin(), result.subMsg.end())) +
           " data:" + ToStd(result.data);
}

// The requests start from this result. When no proxy is held nothing overwrites it, and the
// caller's failure branch reports its code and message. This relies on success being false in a
// fresh KitResult.
KitResult NotStarted(const char* message)
{
    KitResult result;
    result.code = kKitNotStartedCode;
    result.msg = message;
    return result;
}

} // namespace

// Resolved at each use, so the global object can be constructed without reaching for the program's
// values during static initialisation.
const IKitEventParams& CEndpointDecrypt::EventParams() const
{
    return m_eventParams ? *m_eventParams : ProgramKitEventParams();
}

std::wstring CEndpointDecrypt::GetCSecToken(const std::wstring& nick)
{
    KitTokenRequest request = BuildKitTokenRequest(nick, EventParams());
    KitResult result = NotStarted("umid token created fail!");
    if (m_proxy)
        m_proxy->getCSecToken(&result, &request);
    if (result.success)
        return AnsiToWide(ToStd(result.data));
    LogError("getCSecToken code=%d msg=%s", result.code, JoinedFailure(result).c_str());
    // Just the kit's own message is kept for display; the sub codes and data stay in the log line.
    // GetCTopData differs and keeps the joined text.
    g_EndpointDecryptError.Set(AnsiToWide(ToStd(result.msg)));
    return {};
}

std::string CEndpointDecrypt::GetCTopData(const std::wstring& nick, const std::wstring& topToken,
                                          const std::wstring& secToken, const std::string& query)
{
    KitDataRequest request = BuildKitDataRequest(nick, topToken, secToken, query, EventParams());
    KitResult result = NotStarted("umid token create fail!");
    if (m_proxy)
        m_proxy->GetCTopData(&result, &request);
    if (result.success) {
        // A success may carry its text in msg instead: with empty data and msg "{}" the answer is
        // "{}".
        const KitText& answer = result.data.empty() ? result.msg : result.data;
        // Callers take an empty answer for a failure whose text is set.
        if (answer.empty())
            g_EndpointDecryptError.Set(kKitUnreadableAnswerText);
        return ToStd(answer);
    }
    const std::string joined = JoinedFailure(result);
    LogError("GetCTopData code=%d msg=%s\n", result.code, joined.c_str());
    g_EndpointDecryptError.Set(AnsiToWide(joined));
    return {};
}

ApiResult CEndpointDecrypt::RefreshSecToken(const std::wstring& nick, const std::wstring& userId)
{
    const std::wstring token = GetCSecToken(nick);
    if (!token.empty())
        m_tokens.Store(nick, userId, token);
    // A failed fetch is not reported through the result. A shop that never got a token is noticed
    // later, when DecryptReceiver finds no entry for it.
    return kApiOk;
}

// Runs a chain in which each step needs the one before: the stored security token, a once token
// obtained with it, the kit's answer to the query, then the parsed fields. Each failing step
// leaves its reason in g_EndpointDecryptError, and receiverTexts is assigned at the very end, so a
// failure leaves the caller's list as it was.
ApiResult CEndpointDecrypt::DecryptReceiver(const std::wstring& nick, const std::wstring& tid,
                                            const std::wstring& oaid, const TradeRecord*,
                                            const wchar_t* firstText, const TradeRecord*,
                                            std::vector<std::wstring>& receiverTexts,
                                            const PlatformCallContext& context)
{
    // The entry is held by value, so both uses below see the same token even if another thread
    // stores a new one meanwhile.
    const std::optional<SecTokenEntry> entry = m_tokens.Find(nick);
    if (!entry) {
        g_EndpointDecryptError.Set(kKitNoTokenText);
        return kApiCancelled;
    }
    const std::wstring topToken = GetOnceToken(nick, entry->secToken, context);
    if (topToken.empty()) {
        // The once token's failure text lies in g_QimenErrorText; it is copied because the detail
        // views read the kit's text.
        g_EndpointDecryptError.Set(g_QimenErrorText.Get());
        return kApiCancelled;
    }
    // The kit takes the query as narrow ANSI text, so the wide JSON object is converted before it
    // is joined.
    const std::string query =
        "query_list=" +
        WideToAnsi(OaidQueryObjectText(oaid, tid, std::to_wstring(kOaidDecryptDays)));
    const std::string answer = GetCTopData(nick, topToken, entry->secToken, query);
    // No text is set here, because GetCTopData has already set one in each case that returns
    // empty.
    if (answer.empty())
        return kApiCancelled;

    size_t start = 0;
    // Skips blanks and control characters before the JSON. The cast matters for ANSI text: byte
    // 0xB0 is 176 unsigned, but -80 as a signed char, which would count as a blank. If nothing
    // else follows, start ends at the terminator and an empty text is parsed.
    while (start < answer.size() && static_cast<unsigned char>(answer[start]) <= ' ')
        ++start;
    // Read as a C text: it ends at its first NUL.
    const JsonItemRef root = JsonParse(std::string_view(answer.c_str() + start));
    if (root.Get() == nullptr) {
        g_EndpointDecryptError.Set(kKitUnreadableAnswerText);
        // A cut answer still holds the receiver in plain text: only its size goes to the log.
        LogError("the decryption kit's answer cannot be read (%zu bytes)", answer.size());
        return kApiCancelled;
    }
    // The kit answers in the ANSI code page, so each field is widened as it is read.
    const auto text = [&](const char* key) { return AnsiToWide(JsonGetStringA(root, key)); };
    std::wstring mobile = text("mobile");
    if (HasNumberExtension(mobile)) {
        // The number is stored before the marker is appended, so the table holds it bare. If no
        // database opens, storing is skipped but the number is still marked. The days stored equal
        // the days asked for in the query.
        if (CUserDB* db = OpenTradeDB(context))
            db->UpsertVirtualMobile(nick, tid, oaid, kSceneOaidDecrypt, mobile, kOaidDecryptDays,
                                    L"");
        mobile += kVirtualNumberMarker;
    }
    // Callers read these texts by position, so the order is part of the contract; a null firstText
    // still takes its place as an empty text.
    receiverTexts = {firstText ? firstText : L"", text("name"), text("address_detail"), mobile,
                     text("phone")};
    return kApiOk;
}
