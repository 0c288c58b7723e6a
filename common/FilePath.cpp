/*
 * Turns wide file names into UTF-8 byte paths and back, and reads whole files through the same
 * conversion.
 */
#include "common/FilePath.h"

#include "common/TextConversion.h"

#include <cstdio>
#include <memory>

std::filesystem::path Utf8Path(std::wstring_view path)
{
    return std::filesystem::path(WideToUtf8A(path));
}

std::wstring WidePath(const std::filesystem::path& path)
{
    return Utf8ToWide(path.native());
}

std::string ReadFileBytes(std::wstring_view path)
{
    std::string bytes;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(Utf8Path(path).c_str(), "rb"),
                                               std::fclose);
    // unique_ptr skips its deleter for a null pointer, so fclose is not called after a failed
    // open.
    if (!file)
        return bytes;
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    return bytes;
}
