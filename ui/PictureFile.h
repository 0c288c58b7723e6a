#pragma once

// Picture files opened by their wide name through common/FilePath.h. wx's own
// file-name overloads (wxImage::LoadFile(wxString), wxFileName::FileExists)
// convert through wxConvFileName, which wxGTK takes from G_FILENAME_ENCODING
// or the locale's codeset, so under GBK they look for other bytes than the
// UTF-8 ones a Chinese file name has on disk. UI thread only, as wxImage is.

#include <string>
#include <wx/image.h>

/// The picture in the file, of the kind its bytes show among the registered
/// image handlers; not IsOk() when the file is missing, no regular file,
/// empty or no picture. A file that is no picture may log through wx.
wxImage LoadPictureFile(const std::wstring& path);
