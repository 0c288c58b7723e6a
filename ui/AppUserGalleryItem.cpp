/*
 * Marks the selected account's row with a log-out label before the base class draws the row.
 */
#include "ui/AppUserGalleryItem.h"

#include <wx/dc.h>
#include <wx/settings.h>

void CAppUserGalleryItem::Draw(wxDC& dc, const wxRect& rect, bool selected) const
{
    if (selected) {
        // GetRight is the last pixel inside: for x 0 and width 200 it is 199, so the label starts
        // at 170.
        const wxRect logout(rect.GetRight() + 1 - kLogoutWidth, rect.y, kLogoutWidth, rect.height);
        wxDCClipper clip(dc, logout);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        dc.DrawLabel(L"注销", logout, wxALIGN_CENTRE);
    }
    CControlGalleryItem::Draw(dc, rect, selected);
}
