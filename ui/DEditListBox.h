#pragma once

// The edit list box of the manage dialogs: wxEditableListBox with duplicate
// protection (no two entries equal without regard to case), new entries named
// apart from the existing ones, and a confirmation before a deletion.

#include <functional>
#include <string>
#include <vector>
#include <wx/editlbox.h>

class CDEditListBox : public wxEditableListBox {
public:
    /// Shows a message box; returns wxOK, wxCANCEL, ... as wxMessageBox does.
    using MessageFunction =
        std::function<int(const wxString& message, const wxString& caption, long style)>;

    CDEditListBox(wxWindow* parent, wxWindowID id, const wxString& label,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE);

    /// The text a new entry starts with (empty: the list's own blank entry).
    void SetNewItemText(const wxString& text) { m_newItemText = text; }
    const wxString& GetNewItemText() const { return m_newItemText; }
    /// Replaces the message boxes (tests answer them).
    void SetMessageFunction(MessageFunction function) { m_message = std::move(function); }
    std::vector<std::wstring> GetEntries() const;

    /// End of editing entry index with text: false when refused as a duplicate.
    bool FinishEdit(long index, const wxString& text);
    /// Starts a new entry (what the new button does).
    void StartNewItem();
    /// Deletes the selected entry after confirmation (what the delete button does).
    void DeleteSelected();

private:
    void OnEndLabelEdit(wxListEvent& event);
    long SelectedIndex() const;

    wxString m_newItemText;
    MessageFunction m_message;
};
