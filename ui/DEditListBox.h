#pragma once

// The edit list box of the manage dialogs: wxEditableListBox with duplicate
// protection (no two entries equal without regard to case), new entries named
// apart from the existing ones, a confirmation before a deletion, and an
// entry's edit that outlasts its window losing the focus to another window.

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
    /// Told after an entry was added (the edit of the list's blank entry
    /// ended) or renamed, before an entry is deleted and after it was, and
    /// when an entry is activated (double click or Enter).
    struct Handlers {
        std::function<void(long index, const std::wstring& text)> added;
        std::function<void(long index, const std::wstring& text)> renamed;
        std::function<void(long index)> deleting;
        std::function<void()> deleted;
        std::function<void(long index)> activated;
    };
    void SetHandlers(Handlers handlers) { m_handlers = std::move(handlers); }
    /// A number kept with an entry (an id of the row it names).
    void SetEntryData(long index, long data);
    long GetEntryData(long index) const;
    long GetSelectedIndex() const { return SelectedIndex(); }
    void SelectEntry(long index);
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
    void KeepEditWhileWindowInactive();
    long SelectedIndex() const;

    wxString m_newItemText;
    MessageFunction m_message;
    Handlers m_handlers;
};
