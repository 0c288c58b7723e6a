#pragma once

// CAppUserGalleryItem: a shop account in a log-out gallery, captioned with
// its nick. Drawn selected, it first writes "注销" centred in the rightmost 30
// pixels of its row, then draws as any gallery item.

#include "ui/ControlGallery.h"

class CAppUserGalleryItem : public CControlGalleryItem {
public:
    static constexpr int kLogoutWidth = 30;

    explicit CAppUserGalleryItem(wxString nick) : CControlGalleryItem(std::move(nick)) {}
    void Draw(wxDC& dc, const wxRect& rect, bool selected) const override;
};
