/*
 * Supplies the login dialogs with the program's browser call, links and clipboard, the first and
 * last as function objects that a dialog can replace.
 */
#include "net/ui/LoginDialogSupport.h"

#include "platform/SystemSettings.h"

#include <wx/clipbrd.h>

UrlOpener ProgramUrlOpener()
{
    return [](const std::string& address) { return g_Settings.OpenUrl(address); };
}

wxHyperlinkCtrl* MakeLoginLink(wxWindow* parent, int id, const wchar_t* caption,
                               const std::string& url)
{
    // The control needs an address even where only the click matters.
    const wxString address = url.empty() ? wxString("about:blank") : wxString::FromUTF8(url);
    return new wxHyperlinkCtrl(parent, id, wxString(caption), address);
}

TextClipboard SystemTextClipboard()
{
    return {[]() -> std::optional<wxString> {
                if (!wxTheClipboard->Open())
                    return std::nullopt;
                wxTextDataObject text;
                // The format is asked for first, so a clipboard that holds only a picture gives no
                // text. The result is kept until after Close, so neither outcome leaves the
                // clipboard open.
                const bool found =
                    wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text);
                wxTheClipboard->Close();
                if (!found)
                    return std::nullopt;
                return text.GetText();
            },
            [](const wxString& text) {
                if (!wxTheClipboard->Open())
                    return false;
                // The clipboard takes ownership of the data object, so it must not be deleted
                // here.
                const bool written = wxTheClipboard->SetData(new wxTextDataObject(text));
                wxTheClipboard->Close();
                return written;
            }};
}
