#include "ui/ProfileStore.h"

#include <wx/config.h>
#include <wx/log.h>

namespace {

const wxString kSection = "/Settings/";

} // namespace

int ReadProfileInt(const wxString& key, int defaultValue)
{
    wxLogNull quiet;
    wxConfigBase* config = wxConfigBase::Get();
    return config ? static_cast<int>(config->ReadLong(kSection + key, defaultValue)) : defaultValue;
}

void WriteProfileInt(const wxString& key, int value)
{
    // wx would report a failed write in a message box at the next idle time.
    wxLogNull quiet;
    if (wxConfigBase* config = wxConfigBase::Get()) {
        config->Write(kSection + key, static_cast<long>(value));
        config->Flush();
    }
}
