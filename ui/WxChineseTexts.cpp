#include "ui/WxChineseTexts.h"

#include <wx/translation.h>

bool UseChineseWxTexts()
{
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_CHINESE_SIMPLIFIED);
    const bool loaded = translations->AddStdCatalog();
    // The object is kept either way: it answers untranslated texts as they are.
    wxTranslations::Set(translations);
    return loaded;
}
