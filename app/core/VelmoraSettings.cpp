#include "app/core/VelmoraSettings.h"

#include "platform/PrivateProfile.h"

#include <vector>

VelmoraSettings g_VelmoraSettings;

namespace {

// velmora.ini texts are read into buffers of this many characters.
constexpr size_t kTextCapacity = 1024;

// Splits at the separator outside double quotes. Quotes are dropped; two
// quotes in a row inside quotes give one and end the quoted part. A
// separator at the very end adds no empty last piece.
std::vector<std::string> SplitQuoted(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        std::string piece;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    piece += '"';
                    ++i;
                    quoted = false;
                } else {
                    quoted = !quoted;
                }
            } else if (c == separator && !quoted) {
                ++i;
                break;
            } else {
                piece += c;
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace

std::map<std::string, std::string> ParseVelmoraGoods(const std::string& text)
{
    std::map<std::string, std::string> goods;
    for (const std::string& piece : SplitQuoted(text, ';')) {
        const std::vector<std::string> parts = SplitQuoted(piece, ':');
        if (parts.size() >= 2)
            goods[parts[0]] = parts.size() == 2 ? parts[1] : parts[2];
    }
    return goods;
}

void LoadVelmoraSettings(VelmoraSettings& settings, const std::filesystem::path& file)
{
    const auto text = [&](const char* section, const char* key, const std::string& fallback) {
        return GetPrivateProfileString(section, key, fallback, kTextCapacity, file);
    };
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
    if (std::string goods = text("dict", "goods", ""); !goods.empty())
        settings.m_goods = ParseVelmoraGoods(goods);
}
