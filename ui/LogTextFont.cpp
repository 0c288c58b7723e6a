#include "ui/LogTextFont.h"

#include <wx/fontenum.h>

wxString LogFaceName()
{
    for (const wchar_t* face : {L"宋体", L"SimSun", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC"})
        if (wxFontEnumerator::IsValidFacename(face))
            return face;
    return wxString();
}

wxFont LogTextFont()
{
    return wxFont(wxFontInfo(9).FaceName(LogFaceName()));
}
