#pragma once

// CAppUserLogoutGaller: the gallery of shop accounts to log out (the goods
// window's log-in and log-out bar). On each change of the selection it sets
// the caption of the static text that shares its id on the same bar: which
// account the log-out button will remove, or a prompt to choose one.

#include "ui/ControlGallery.h"

class CAppUserLogoutGaller : public CControlGallery {
    wxDECLARE_DYNAMIC_CLASS(CAppUserLogoutGaller);

public:
    CAppUserLogoutGaller() = default;

    /// Appends a CAppUserGalleryItem for the nick.
    void AddAccount(const wxString& nick);
    /// The caption for the selected account's nick; the prompt for none.
    static wxString LogoutCaption(const wxString* nick);

protected:
    void OnSelectionChanged() override;
};
