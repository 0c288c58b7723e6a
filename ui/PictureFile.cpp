/*
 * Reads a regular file whole into memory and lets wx decode the bytes; a failure at any step
 * leaves the returned image invalid.
 */
#include "ui/PictureFile.h"

#include "common/FilePath.h"

#include <filesystem>
#include <system_error>
#include <wx/mstream.h>

wxImage LoadPictureFile(const std::wstring& path)
{
    wxImage image;
    // With an error code, a failed lookup yields false instead of an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(Utf8Path(path), error))
        return image;
    const std::string bytes = ReadFileBytes(path);
    if (bytes.empty())
        return image;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    image.LoadFile(stream, wxBITMAP_TYPE_ANY);
    return image;
}
