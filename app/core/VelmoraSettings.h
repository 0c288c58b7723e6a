#pragma once

// Settings of the velmora module, read from the optional velmora.ini in the
// program folder before the application object starts. They are kept for the
// module's records; nothing else in the program reads them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

struct VelmoraSettings {
    std::string m_key = "00000000";
    /// No secret is built in: only velmora.ini gives one.
    std::string m_secret;
    std::string m_title;
    std::string m_doudianUserName = "菜鸟代发礼品";
    int32_t m_batchConsignment = 0;
    int32_t m_dbOperation = 0;
    int32_t m_printPageSize = 500;
    std::string m_pinduoduoTemplateUrl = "https://file.pinduoduo.example/print/template.xml";
    std::string m_taobaoTemplateUrl = "https://cloudprint.cainiao.com/template/standard/101/123";
    std::string m_doudianTemplateUrl = "https://file.doudian.example/print/custom_template.xml";
    /// [dict] goods parsed: "a:b;c:x:d" maps a to b and c to d.
    std::map<std::string, std::string> m_goods;
};

extern VelmoraSettings g_VelmoraSettings;

/// Fills the settings from the file; a missing file or key keeps the default,
/// and an empty doudianusername keeps its default too.
void LoadVelmoraSettings(VelmoraSettings& settings, const std::filesystem::path& file);

/// The goods text as a map: pieces separated by ";", parts of a piece by ":"
/// (a double quote quotes a separator); two parts map the first to the
/// second, three or more the first to the third, one part is skipped, and a
/// later piece replaces an earlier one with the same first part.
std::map<std::string, std::string> ParseVelmoraGoods(const std::string& text);
