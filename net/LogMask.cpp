/*
 * Copies request and answer texts for the log with secret values replaced by a fixed mask.
 * Parameter texts are cut at "&" and "?" and judged by key, while JSON is scanned for member names
 * without being parsed, so broken or truncated input still yields a text. Each has a credentials
 * form and a private form that also covers buyer data. The two meet in ParamValueText, which runs
 * the JSON masking on percent-decoded parameter values.
 */
#include "net/LogMask.h"

#include "common/StringHelpers.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 6> kMaskedKeys = {
    "session", "access_token", "refresh_token", "sec_token", "code", "random_num"};
constexpr std::array<std::string_view, 5> kMaskedMembers = {"access_token", "refresh_token",
                                                            "secret", "token", "token_result"};
constexpr std::string_view kMask = "******";

template <size_t N> bool IsIn(const std::array<std::string_view, N>& names, std::string_view name)
{
    // Whole names are compared, so "code" does not match a key such as "sub_code".
    for (std::string_view masked : names)
        if (name == masked)
            return true;
    return false;
}

bool IsMaskedKey(std::string_view key)
{
    return IsIn(kMaskedKeys, key);
}

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    return at;
}

// The end of a plain JSON string that opens at the quote at start.
size_t EndOfString(std::string_view text, size_t start)
{
    for (size_t at = start + 1; at < text.size(); ++at) {
        // Skips the escaped character too, so \" does not end the string; a lone backslash at the
        // end of the text just ends the loop.
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"')
            return at + 1;
    }
    return text.size();
}

// The end of a string written inside another string (\"...\"): its closing
// quote has exactly one backslash before it; a bare quote ends the holder.
size_t EndOfEscapedString(std::string_view text, size_t start)
{
    // The start is the backslash of the opening \", so the scan begins two characters later,
    // behind the quote.
    for (size_t at = start + 2; at < text.size(); ++at) {
        if (text[at] != '"')
            continue;
        size_t backslashes = 0;
        while (backslashes < at && text[at - 1 - backslashes] == '\\')
            ++backslashes;
        // The bare quote is left unconsumed, because it closes the outer string and the caller
        // still has to copy it.
        if (backslashes == 0)
            return at;
        // More than one backslash means a quote inside the value: in \"a\\\"b\" the middle quote
        // has three before it and the scan goes on to the last.
        if (backslashes == 1)
            return at + 1;
    }
    return text.size();
}

size_t EndOfContainer(std::string_view text, size_t start, bool escaped)
{
    // The text at start is the opening bracket, so the depth is 1 after the first step and returns
    // to 0 at its partner. An unclosed container runs to the end of the text, which masks the
    // whole rest.
    int depth = 0;
    for (size_t at = start; at < text.size(); ++at) {
        const char c = text[at];
        if (!escaped && c == '"') {
            // Jumps over a string so that brackets inside it are not counted; the minus one makes
            // up for the loop's own increment.
            at = EndOfString(text, at) - 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return at + 1;
        }
    }
    return text.size();
}

size_t EndOfValue(std::string_view text, size_t start, bool escaped)
{
    // A text cut off right after the colon has no value; the empty range returned here still gets
    // a mask.
    if (start >= text.size())
        return start;
    if (!escaped && text[start] == '"')
        return EndOfString(text, start);
    if (escaped && text.substr(start, 2) == "\\\"")
        return EndOfEscapedString(text, start);
    if (text[start] == '{' || text[start] == '[')
        return EndOfContainer(text, start, escaped);
    // A bare value such as 12, true or null ends before the first delimiter, which stays in the
    // text.
    const size_t end = text.find_first_of(",}] \t\r\n\"\\", start);
    return end == std::string_view::npos ? text.size() : end;
}

} // namespace

namespace {

// Form keys whose values are the buyer's, as some requests send them: the
// platform's, and the gift site's receiver and its checks of the buyer.
constexpr std::array<std::string_view, 17> kBuyerKeys = {
    "receiver_name",    "receiver_phone",  "receiver_mobile",
    "receiver_address", "receiver_detail", "receiver_mask_addr",
    "buyer_message",    "buyer_nick",      "buyer_nicks",
    "mobile",           "phone",           "address",
    "verify_name",      "verify_mobile",   "verify_buyer_nick",
    "verify_buyer_uid", "verify_card"};

// A parameter's value as the log shows it: masked whole for a masked key;
// with private: a value that holds JSON with buyer data, decoded and masked.
std::string ParamValueText(std::string_view key, std::string_view value, bool withPrivate)
{
    if (IsMaskedKey(key) || (withPrivate && IsIn(kBuyerKeys, key)))
        return std::string(kMask);
    if (withPrivate) {
        // A changed value is logged in its decoded form; where nothing was masked, the original
        // encoded bytes are returned instead.
        const std::string decoded = PercentDecodeBytes(value);
        const std::string masked = MaskPrivateMembers(decoded);
        if (masked != decoded)
            return masked;
    }
    return std::string(value);
}

std::string MaskParams(std::string_view text, bool withPrivate)
{
    std::string masked;
    masked.reserve(text.size());
    size_t start = 0;
    // For "p?session=abc&x=1" the pieces are "p", "session=abc" and "x=1", and the result is
    // "p?session=******&x=1". The bound includes the size itself, so a text that ends in "&" gives
    // one last empty piece and then stops.
    while (start <= text.size()) {
        // A parameter runs from its start to the next '&'; a URL's first one
        // starts after the '?'.
        size_t end = text.find_first_of("&?", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view parameter = text.substr(start, end - start);
        const size_t equals = parameter.find('=');
        if (equals != std::string_view::npos) {
            masked.append(parameter.substr(0, equals + 1));
            masked.append(ParamValueText(parameter.substr(0, equals), parameter.substr(equals + 1),
                                         withPrivate));
        } else {
            masked.append(parameter);
        }
        if (end == text.size())
            break;
        masked.push_back(text[end]);
        start = end + 1;
    }
    return masked;
}

} // namespace

std::string MaskCredentialParams(std::string_view text)
{
    return MaskParams(text, false);
}

std::string MaskPrivateParams(std::string_view text)
{
    return MaskParams(text, true);
}

namespace {

// Buyer data in platform, vendor and decryption answers; inside a receiver
// object its plain "name" is the receiver's too.
constexpr std::array<std::string_view, 17> kBuyerMembers = {
    "receiver_name",   "receiver_phone",
    "receiver_mobile", "receiver_address",
    "receiver_detail", "receiver_mask_addr",
    "buyer_message",   "buyer_nick",
    "decrypted_data",  "mobile",
    "phone",           "address_detail",
    "address",         "receiver_address_detail",
    "post_receiver",   "post_tel",
    "post_addr"};
constexpr std::array<std::string_view, 3> kReceiverHolders = {"receiver", "receiver_info",
                                                              "recipient"};

// Each set widens the one before it. PrivateInReceiver adds the plain "name", which outside a
// receiver object may belong to anything and stays readable.
enum class MemberSet { Credentials, Private, PrivateInReceiver };

bool IsMaskedMember(MemberSet set, std::string_view name)
{
    if (IsIn(kMaskedMembers, name))
        return true;
    if (set == MemberSet::Credentials)
        return false;
    return IsIn(kBuyerMembers, name) || (set == MemberSet::PrivateInReceiver && name == "name");
}

// Copies the text one character at a time and tries a member name at every quote. A value is
// replaced only when a masked name is followed by a colon, so {"a":"token"} stays as it is.
// Whatever type the value had, the mask is written as a string: {"token": 12, "a": 1} becomes
// {"token": "******", "a": 1}.
std::string MaskMembers(std::string_view text, MemberSet set)
{
    std::string masked;
    masked.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '"') {
            masked.push_back(text[at++]);
            continue;
        }
        // A member name opens here: "name": in plain JSON, \"name\": in JSON
        // held by a string value.
        const bool escaped = at > 0 && text[at - 1] == '\\';
        const std::string_view quote = escaped ? "\\\"" : "\"";
        const size_t nameEnd = text.find(quote, at + 1);
        size_t valueStart = std::string_view::npos;
        bool holder = false;
        if (nameEnd != std::string_view::npos) {
            const std::string_view name = text.substr(at + 1, nameEnd - at - 1);
            const bool maskedName = IsMaskedMember(set, name);
            // Only the Private set looks for holders, so the masking calls itself at most one
            // level deep; the inner call still masks credentials and buyer members.
            holder = !maskedName && set == MemberSet::Private && IsIn(kReceiverHolders, name);
            if (maskedName || holder) {
                const size_t colon = SkipBlanks(text, nameEnd + quote.size());
                if (colon < text.size() && text[colon] == ':')
                    valueStart = SkipBlanks(text, colon + 1);
            }
        }
        // Not a name to mask: one quote is copied and the scan resumes right behind it, so names
        // nested further in are still found.
        if (valueStart == std::string_view::npos) {
            masked.push_back(text[at++]);
            continue;
        }
        masked.append(text.substr(at, valueStart - at));
        const size_t valueEnd = EndOfValue(text, valueStart, escaped);
        // A holder's value is masked member by member, which keeps its other fields readable in
        // the log.
        if (holder)
            masked.append(MaskMembers(text.substr(valueStart, valueEnd - valueStart),
                                      MemberSet::PrivateInReceiver));
        else
            masked.append(quote).append(kMask).append(quote);
        at = valueEnd;
    }
    return masked;
}

} // namespace

std::string MaskCredentialMembers(std::string_view text)
{
    return MaskMembers(text, MemberSet::Credentials);
}

std::string MaskPrivateMembers(std::string_view text)
{
    return MaskMembers(text, MemberSet::Private);
}
