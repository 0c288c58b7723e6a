/*
 * Reads the ini file into a settings object and turns its goods text into a lookup map. Each read
 * passes the field's present value, or an empty text that is then tested, as the fallback, so
 * loading overlays the object rather than resetting it. The goods text goes through the same
 * splitter twice, first into pieces and then into parts.
 */
#include "app/core/VelmoraSettings.h"

#include "common/StringParser.h"
#include "common/TextConversion.h"
#include "platform/PrivateProfile.h"

#include <vector>

VelmoraSettings g_VelmoraSettings;

namespace {

// velmora.ini texts are read into buffers of this many characters.
constexpr size_t kTextCapacity = 1024;

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator)
{
    // The parser keeps the tokens and Parse returns their count, which sizes the vector before
    // they are copied out by index.
    CStringParser parser;
    std::vector<std::wstring> tokens(size_t(parser.Parse(text, DefaultParserOptions(separator))));
    for (size_t i = 0; i < tokens.size(); ++i)
        tokens[i] = parser.Token(int(i));
    return tokens;
}

} // namespace

std::map<std::string, std::string> ParseVelmoraGoods(const std::string& text)
{
    std::map<std::string, std::string> goods;
    for (const std::wstring& piece : Split(Utf8ToWide(text), L';')) {
        const std::vector<std::wstring> parts = Split(piece, L':');
        // "c:x:d" has three parts, so c maps to d and x is dropped; in "a:b:c:d" the fourth part
        // is ignored too.
        if (parts.size() >= 2)
            goods[WideToUtf8A(parts[0])] = WideToUtf8A(parts.size() == 2 ? parts[1] : parts[2]);
    }
    return goods;
}

void LoadVelmoraSettings(VelmoraSettings& settings, const std::filesystem::path& file)
{
    const auto text = [&](const char* section, const char* key, const std::string& fallback) {
        return GetPrivateProfileString(section, key, fallback, kTextCapacity, file);
    };
    // The current value is the fallback, so a second load keeps earlier values for absent keys,
    // not the built-in defaults.
    settings.m_key = text("system", "key", settings.m_key);
    settings.m_secret = text("system", "secret", settings.m_secret);
    settings.m_title = text("system", "title", settings.m_title);
    if (std::string name = text("system", "doudianusername", ""); !name.empty())
        settings.m_doudianUserName = std::move(name);
    settings.m_batchConsignment =
        GetPrivateProfileInt("system", "batchconsignment", settings.m_batchConsignment, file);
    settings.m_dbOperation =
        GetPrivateProfileInt("system", "dboperation", settings.m_dbOperation, file);
    settings.m_printPageSize =
        GetPrivateProfileInt("system", "printpagesize", settings.m_printPageSize, file);
    settings.m_pinduoduoTemplateUrl =
        text("templateurl", "pinduoduo", settings.m_pinduoduoTemplateUrl);
    settings.m_taobaoTemplateUrl = text("templateurl", "taobao", settings.m_taobaoTemplateUrl);
    settings.m_doudianTemplateUrl = text("templateurl", "doudian", settings.m_doudianTemplateUrl);
    // A non-empty text replaces the whole map without merging; "a" alone has no pair and leaves it
    // empty.
    if (std::string goods = text("dict", "goods", ""); !goods.empty())
        settings.m_goods = ParseVelmoraGoods(goods);
}
