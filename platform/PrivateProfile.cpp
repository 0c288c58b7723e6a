#include "platform/PrivateProfile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// GetPrivateProfileInt reads the text into a buffer of this many characters.
constexpr size_t kIntegerTextCapacity = 30;

std::string_view Trim(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

struct IniFile {
    bool hasBom = false;
    bool crlf = false;
    std::vector<std::string> lines; // without line ends
};

std::optional<IniFile> ReadIniFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    IniFile ini;
    if (text.starts_with(kUtf8Bom)) {
        ini.hasBom = true;
        text.erase(0, kUtf8Bom.size());
    }
    ini.crlf = text.find("\r\n") != std::string::npos;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ini.lines.push_back(std::move(line));
    }
    return ini;
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// A "key=value" line (a line without "=" is a key with an empty value);
// nothing for blank lines and ";" comments.
std::optional<Entry> EntryOf(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() == ';')
        return std::nullopt;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return Entry{line, {}};
    return Entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// Indexes of the first matching section's header line and of its key's line.
struct Location {
    std::optional<size_t> section;
    std::optional<size_t> key;
    size_t sectionEnd = 0; // one past the section's last entry line
};

Location Find(const IniFile& ini, std::string_view section, std::string_view key)
{
    Location where;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        if (auto name = SectionName(ini.lines[i])) {
            if (where.section)
                break;
            if (EqualsIgnoringCase(*name, section)) {
                where.section = i;
                where.sectionEnd = i + 1;
            }
            continue;
        }
        if (!where.section)
            continue;
        if (auto entry = EntryOf(ini.lines[i])) {
            where.sectionEnd = i + 1;
            if (!where.key && EqualsIgnoringCase(entry->key, key))
                where.key = i;
        }
    }
    return where;
}

std::string_view StripQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts the text to at most maxUnits UTF-16 code units at a character boundary.
std::string CutToUtf16Units(std::string_view text, size_t maxUnits)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte of the current character
        const size_t width = byte >= 0xF0 ? 2 : 1;
        if (units + width > maxUnits)
            return std::string(text.substr(0, i));
        units += width;
    }
    return std::string(text);
}

bool WriteIniFile(const IniFile& ini, const std::filesystem::path& file)
{
    const char* lineEnd = ini.crlf ? "\r\n" : "\n";
    std::string text(ini.hasBom ? kUtf8Bom : std::string_view{});
    for (const auto& line : ini.lines)
        text.append(line).append(lineEnd);

    auto temporary = file;
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), std::streamsize(text.size())) || !out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, size_t capacity,
                                    const std::filesystem::path& file)
{
    if (capacity == 0)
        return {};
    std::string_view value = Trim(defaultValue);
    const auto ini = ReadIniFile(file);
    if (ini) {
        if (const auto where = Find(*ini, section, key); where.key)
            value = StripQuotes(EntryOf(ini->lines[*where.key])->value);
    }
    return CutToUtf16Units(value, capacity - 1);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& file)
{
    const std::string text = GetPrivateProfileString(section, key, "", kIntegerTextCapacity, file);
    if (text.empty())
        return defaultValue;
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    uint32_t number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + uint32_t(text[i] - '0');
    return static_cast<int>(negative ? 0u - number : number);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file)
{
    IniFile ini = ReadIniFile(file).value_or(IniFile{});
    const Location where = Find(ini, section, key);
    std::string line = std::string(key) + "=" + std::string(value);
    if (where.key) {
        ini.lines[*where.key] = std::move(line);
    } else if (where.section) {
        ini.lines.insert(ini.lines.begin() + std::ptrdiff_t(where.sectionEnd), std::move(line));
    } else {
        if (!ini.lines.empty() && !Trim(ini.lines.back()).empty())
            ini.lines.emplace_back();
        ini.lines.push_back("[" + std::string(section) + "]");
        ini.lines.push_back(std::move(line));
    }
    return WriteIniFile(ini, file);
}
