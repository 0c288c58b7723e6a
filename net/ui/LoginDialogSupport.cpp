#include "net/ui/LoginDialogSupport.h"

#include "platform/SystemSettings.h"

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
