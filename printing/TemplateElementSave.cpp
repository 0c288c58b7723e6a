#include "printing/TemplateElementSave.h"

#include "common/FilePath.h"
#include "common/TextConversion.h"
#include "printing/TemplateElementFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

TemplateSaveResult Failed(const std::wstring& path, const std::string& reason)
{
    return {false, path, Utf8ToWide(reason)};
}

} // namespace

TemplateSaveResult SaveTemplateElementsReplacing(const std::wstring& programFolder,
                                                 const std::wstring& name,
                                                 const CPrintElementList& list, int ppiX, int ppiY)
{
    const std::wstring path = TemplateElementsPath(programFolder, name);
    const fs::path target = Utf8Path(path);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error)
        return Failed(path, error.message());
    fs::path temporary = target;
    temporary += ".tmp";
    const std::string document = TemplateElementsDocument(list, ppiX, ppiY);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return Failed(path, std::strerror(errno));
        out.write(document.data(), static_cast<std::streamsize>(document.size()));
        out.close();
        if (!out) {
            const std::string reason = std::strerror(errno);
            fs::remove(temporary, error);
            return Failed(path, reason);
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        const std::string reason = error.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failed(path, reason);
    }
    return {true, path, {}};
}
