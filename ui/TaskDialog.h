#pragma once

// CTaskDialog: a task dialog. An icon, the main instruction in bold, the
// content, one command link per answer, radio buttons, the button row (push
// buttons, then the common OK and Cancel) and the footer. ShowModal gives the
// id of the link or button that ended it, kCancel when cancellation is
// allowed and the dialog was closed, else 0 for a close without a choice.
// Derived dialogs hear button and radio clicks through the virtual hooks and
// may build themselves after construction (Create). UI thread only.

#include "common/VersionCheck.h"

#include <wx/dialog.h>

class CTaskDialog : public wxDialog {
public:
    CTaskDialog(wxWindow* parent, const TaskDialogText& text);

    /// The command link or push button of an id, or null.
    wxWindow* FindLink(int answerId) const;
    /// The radio button of an id, or null.
    wxWindow* FindRadio(int radioId) const;

protected:
    /// Not yet created: call Create before showing it.
    CTaskDialog() = default;
    bool Create(wxWindow* parent, const TaskDialogText& text);

    /// A link or push button was clicked; true ends the dialog with its id.
    virtual bool OnButtonClicked(int id) { return true; }
    virtual void OnRadioButtonClicked(int id) {}

private:
    void OnLink(wxCommandEvent& event);
    void OnRadio(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    std::vector<std::pair<int, wxWindow*>> m_links;
    std::vector<std::pair<int, wxWindow*>> m_radios;
    bool m_allowCancel = false;
};
