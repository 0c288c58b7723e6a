/*
 * Saves an element list in two steps that each report an error code: the folder is made, then the
 * file's content is replaced. The first error ends the save, and the result carries the path
 * either way, so a caller can name the file.
 */
#include "printing/TemplateElementSave.h"

#include "common/FilePath.h"
#include "common/PrivateFiles.h"
#include "common/TextConversion.h"
#include "printing/TemplateElementFile.h"

#include <filesystem>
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
    // The folder has to exist first, because the temporary file is written beside the target.
    std::error_code error = MakePrivateFolders(target.parent_path());
    if (error)
        return Failed(path, error.message());
    error = ReplaceFileContent(target, TemplateElementsDocument(list, ppiX, ppiY));
    if (error)
        return Failed(path, error.message());
    return {true, path, {}};
}
