#include "common/FilePath.h"

#include "common/TextConversion.h"

std::filesystem::path Utf8Path(std::wstring_view path)
{
    return std::filesystem::path(WideToUtf8A(path));
}

std::wstring WidePath(const std::filesystem::path& path)
{
    return Utf8ToWide(path.native());
}
