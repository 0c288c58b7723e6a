#include "platform/PrivateProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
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

// Opens the file that replaces `file` with the mode and owner `file` has, so a
// rewrite never shows the secrets in it to more users; a new file is readable
// by its owner only. A temporary left by an earlier crash is replaced.
int OpenReplacement(const std::filesystem::path& temporary, const std::filesystem::path& file)
{
    struct stat original {};
    const bool replaces = ::stat(file.c_str(), &original) == 0;
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || !replaces)
        return fd;
    // Only root may give a file away: anyone else keeps it as their own, in the
    // original's group where they belong to it. The owner goes before the mode,
    // since changing it clears the set-id bits.
    if (::fchown(fd, original.st_uid, original.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0) {
        // the writer's own user and group stay
    }
    if (::fchmod(fd, original.st_mode & 07777) != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool WriteIniFile(const IniFile& ini, const std::filesystem::path& file)
{
    const char* lineEnd = ini.crlf ? "\r\n" : "\n";
    std::string text(ini.hasBom ? kUtf8Bom : std::string_view{});
    for (const auto& line : ini.lines)
        text.append(line).append(lineEnd);

    auto temporary = file;
    temporary += ".tmp" + std::to_string(getpid());
    const int fd = OpenReplacement(temporary, file);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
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
