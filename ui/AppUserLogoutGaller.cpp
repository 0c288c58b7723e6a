/*
 * Keeps a caption beside the gallery in step with the selected account. The selection change looks
 * through the parent's children for the matching static text.
 */
#include "ui/AppUserLogoutGaller.h"

#include "ui/AppUserGalleryItem.h"

#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(CAppUserLogoutGaller, CControlGallery);

void CAppUserLogoutGaller::AddAccount(const wxString& nick)
{
    AddItem(std::make_unique<CAppUserGalleryItem>(nick));
}

wxString CAppUserLogoutGaller::LogoutCaption(const wxString* nick)
{
    // Null means no selection, so an account with an empty nick still gets the log-out wording.
    if (nick == nullptr)
        return L"请选择要注销授权的账号";
    return wxString::Format(L"注销【%s】", *nick);
}

void CAppUserLogoutGaller::OnSelectionChanged()
{
    wxWindow* bar = GetParent();
    if (bar == nullptr)
        return;
    const CControlGalleryItem* selected = GetSelectedItem();
    for (wxWindow* child : bar->GetChildren()) {
        auto* caption = dynamic_cast<wxStaticText*>(child);
        if (caption == nullptr || caption->GetId() != GetId())
            continue;
        // As plain text: an "&" in a nick is part of the name, not a mnemonic.
        caption->SetLabelText(LogoutCaption(selected ? &selected->GetCaption() : nullptr));
        // Only the first static text with this id is changed.
        return;
    }
}
