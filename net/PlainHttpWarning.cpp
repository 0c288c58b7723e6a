/*
 * Decides whether a URL would carry data unencrypted to another machine, and warns or refuses
 * accordingly. The warning, the refusal and the login notice all start from IsPlainHttpToRemote,
 * which lowercases the URL, cuts out the host and compares it with the loopback forms. A
 * process-wide set of texts already seen limits the messages; the prefixes "warn ", "refuse " and
 * "notice " keep the three kinds from using up each other's first time.
 */
#include "net/PlainHttpWarning.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "net/LogMask.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The host of "scheme://[user@]host[:port][/...]".
std::string HostOf(std::string_view rest)
{
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    // A bracketed IPv6 host contains colons itself, so it must be taken whole before the port cut
    // below.
    if (!rest.empty() && rest.front() == '[')
        return std::string(rest.substr(0, rest.find(']') + 1));
    return std::string(rest.substr(0, rest.find(':')));
}

// 127.x.x.x written as four decimal parts; a name such as "127.example.com"
// is a remote host.
bool IsLoopbackIpv4(const std::string& host)
{
    if (host.compare(0, 4, "127.") != 0)
        return false;
    int parts = 1;
    bool digitSeen = false;
    for (const char c : host) {
        if (c == '.') {
            if (!digitSeen)
                return false;
            ++parts;
            digitSeen = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digitSeen = true;
        } else {
            return false;
        }
    }
    // "127.1" stops at two parts and "127.0.0." ends without a digit, so both count as remote.
    return parts == 4 && digitSeen;
}

} // namespace

bool IsPlainHttpToRemote(std::string_view url)
{
    const std::string lower = Lower(url);
    constexpr std::string_view kScheme = "http://";
    if (lower.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    const std::string host = HostOf(std::string_view(lower).substr(kScheme.size()));
    const bool loopback = host == "localhost" || host == "[::1]" || IsLoopbackIpv4(host);
    return !loopback;
}

namespace {

// True the first time for each text.
bool FirstTime(const std::string& key)
{
    static std::mutex mutex;
    static std::set<std::string> seen;
    std::lock_guard lock(mutex);
    return seen.insert(key).second;
}

} // namespace

void WarnPlainHttpOnce(const std::string& url, const char* what)
{
    if (!IsPlainHttpToRemote(url) || !FirstTime("warn " + url))
        return;
    g_Logger.warn("%s goes unencrypted over plain HTTP to %s", what, url.c_str());
}

std::wstring TokenInClearText(const std::string& url)
{
    return L"服务器地址" + Utf8ToWide(url) + L"是明文HTTP，店铺授权令牌不会发送，请改用https地址";
}

bool RefusesTokenInClear(const std::string& url, std::string_view formText)
{
    if (!IsPlainHttpToRemote(url) || !CarriesCredential(formText))
        return false;
    // Only the log line is limited to the first time; the refusal holds on every call.
    if (FirstTime("refuse " + url))
        LogError("a shop's token is not sent over plain HTTP to %s", url.c_str());
    return true;
}

bool CarriesCredential(std::string_view formText)
{
    // Masking alters the text when it finds a credential parameter, so a difference means one is
    // present and no second list of names is needed.
    return MaskCredentialParams(formText) != formText;
}

bool TakePlainHttpLoginNotice(const std::string& url)
{
    if (!IsPlainHttpToRemote(url) || !FirstTime("notice " + url))
        return false;
    g_Logger.warn("the vendor server address %s is plain HTTP: shop tokens are not sent to it",
                  url.c_str());
    return true;
}
