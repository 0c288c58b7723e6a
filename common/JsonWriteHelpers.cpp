#include "common/JsonWriteHelpers.h"

#include "common/TextConversion.h"

#include <json/writer.h>
#include <memory>
#include <sstream>

namespace {

// Lead bytes of code page 936 double-byte characters; every trail byte is
// at least 0x40, so a trail byte is never a quote or a control character,
// but it may be 0x5C, the backslash.
bool IsGbkLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsGbkTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// True when text[i] begins a double-byte character.
bool StartsGbkPair(const std::string& text, size_t i)
{
    return IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
           IsGbkTrailByte(static_cast<unsigned char>(text[i + 1]));
}

bool CanHoldMembers(const Json::Value& value)
{
    return value.isNull() || value.isObject();
}

// jsoncpp escapes byte by byte, so a double-byte character whose trail byte is
// a backslash comes out as lead, "\", "\" and would read back as the character
// followed by an escape. Walks the written text the way the writer produced it
// and undoes exactly that doubling.
std::string RestoreGbkTrailBackslashes(const std::string& written)
{
    std::string out;
    out.reserve(written.size());
    bool inString = false;
    for (size_t i = 0; i < written.size(); ++i) {
        const auto byte = static_cast<unsigned char>(written[i]);
        if (!inString) {
            inString = byte == '"';
            out += written[i];
            continue;
        }
        if (byte == '"') {
            inString = false;
            out += written[i];
        } else if (byte == '\\') {
            out += written[i];
            if (i + 1 < written.size())
                out += written[++i];
        } else if (StartsGbkPair(written, i)) {
            out += written[i];
            out += written[++i];
            if (written[i] == '\\' && i + 1 < written.size() && written[i + 1] == '\\')
                ++i;
        } else {
            out += written[i];
        }
    }
    return out;
}

// Compact, members sorted by key. FastWriter turns every byte of 0x80 and
// above into a \u escape of a UTF-8 reading; emitUTF8 copies them, which code
// page 936 text needs and UTF-8 text may have.
std::string WriteCompact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    builder["commentStyle"] = "None";
    std::ostringstream stream;
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(value, &stream);
    return stream.str();
}

// The list as an array of the converted texts, or null when it is empty.
void SetStringArray(Json::Value& value, const char* key, const std::vector<std::wstring>& list,
                    std::string (*convert)(const std::wstring&))
{
    if (key == nullptr || !CanHoldMembers(value))
        return;
    if (list.empty()) {
        value[key] = Json::Value(Json::nullValue);
        return;
    }
    Json::Value array(Json::arrayValue);
    for (const auto& item : list)
        array.append(convert(item));
    value[key] = std::move(array);
}

} // namespace

std::string SanitizeJsonBackslashes(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (StartsGbkPair(out, i)) {
            ++i;
        } else if (out[i] == '\\') {
            if (i + 1 < out.size() && (out[i + 1] == '\\' || out[i + 1] == '"'))
                ++i;
            else
                out[i] = ' ';
        }
    }
    return out;
}

void JsonSetString(Json::Value& value, const char* key, const wchar_t* text,
                   const wchar_t* defaultText)
{
    if (key == nullptr || !CanHoldMembers(value))
        return;
    if (text != nullptr && *text != L'\0')
        value[key] = SanitizeJsonBackslashes(WideToGbk(std::wstring(text)));
    else if (defaultText != nullptr)
        value[key] = WideToGbk(std::wstring(defaultText));
}

void JsonSetNeedEncrypt(Json::Value& value)
{
    if (CanHoldMembers(value))
        value["need_encrypt"] = "true";
}

void JsonSetStringArray(Json::Value& value, const char* key, const std::vector<std::wstring>& list)
{
    SetStringArray(value, key, list, &WideToGbk);
}

std::wstring JsonValueToString(const Json::Value& value)
{
    std::string text = RestoreGbkTrailBackslashes(WriteCompact(value));
    text += '\n';
    return GbkToWide(text);
}

std::string SanitizeJsonBackslashesUtf8(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\\')
            continue;
        if (i + 1 < out.size() && (out[i + 1] == '\\' || out[i + 1] == '"'))
            ++i;
        else
            out[i] = ' ';
    }
    return out;
}

void JsonSetStringUtf8(Json::Value& value, const char* key, const std::wstring& text,
                       const wchar_t* defaultText)
{
    if (key == nullptr || !CanHoldMembers(value))
        return;
    if (!text.empty())
        value[key] = SanitizeJsonBackslashesUtf8(WideToUtf8A(text));
    else if (defaultText != nullptr)
        value[key] = WideToUtf8A(defaultText);
}

void JsonSetStringArrayUtf8(Json::Value& value, const char* key,
                            const std::vector<std::wstring>& list)
{
    SetStringArray(value, key, list, [](const std::wstring& text) { return WideToUtf8A(text); });
}

std::string JsonValueToUtf8Text(const Json::Value& value)
{
    return WriteCompact(value) + '\n';
}

std::wstring JsonValueToStringUtf8(const Json::Value& value)
{
    return Utf8ToWide(JsonValueToUtf8Text(value));
}
