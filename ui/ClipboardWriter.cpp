/*
 * Opens the clipboard for each text and closes it again, whether or not the text was stored.
 */
#include "ui/ClipboardWriter.h"

#include "common/SystemHelpers.h"

#include <wx/clipbrd.h>

void InstallClipboardWriter()
{
    SetClipboardWriter([](const std::wstring& text) {
        if (!wxTheClipboard->Open())
            return false;
        // The clipboard takes ownership of the data object.
        const bool written = wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
        wxTheClipboard->Close();
        return written;
    });
}
