#pragma once

// CDShortcutBar: the column of search panes on the left of a workspace, one
// pane shown at a time and a button per pane below it. It knows the one
// window (the workspace) that receives the search message from its panes.
//
// CDShortcutBarPane: the base of every pane. It hands the tree notifications
// of its children to OnNotify, and forwards the search message
// (WindowMessage::SearchRecord) that its child forms send it to the bar's
// target window, synchronously, with the same parameters. UI thread only.

#include <vector>
#include <wx/panel.h>
#include <wx/weakref.h>

class wxTreeEvent;
class CDShortcutBarPane;

class CDShortcutBar : public wxPanel {
public:
    CDShortcutBar(wxWindow* parent, wxWindowID id = wxID_ANY);

    /// The window that receives the panes' search messages; null for none.
    void SetTargetWnd(wxWindow* target) { m_target = target; }
    wxWindow* GetTargetWnd() const { return m_target.get(); }

    /// Adds a pane created on this bar, with its button; the first one shows.
    void AddPane(CDShortcutBarPane* pane);
    void SelectPane(CDShortcutBarPane* pane);
    CDShortcutBarPane* GetSelectedPane() const { return m_selected; }
    const std::vector<CDShortcutBarPane*>& Panes() const { return m_panes; }
    /// A control of the bar's own above the panes (an account box), or null.
    void SetHeader(wxWindow* header);

private:
    void LayoutPanes();

    wxWeakRef<wxWindow> m_target;
    wxWindow* m_header = nullptr;
    std::vector<CDShortcutBarPane*> m_panes;
    std::vector<wxWindow*> m_buttons;
    CDShortcutBarPane* m_selected = nullptr;
};

class CDShortcutBarPane : public wxPanel {
public:
    /// The pane window on the bar (null bar: an unparented pane fails to create).
    bool Create(CDShortcutBar* bar, const wxString& caption);
    const wxString& Caption() const { return m_caption; }

    /// The bar this pane sits on, or null when its parent is no shortcut bar.
    CDShortcutBar* GetShortcutBar() const;
    /// Sends the search message with the record to the bar's target window
    /// and waits for it. False (nothing sent) without a bar or a target.
    bool SendSearchRecord(std::uintptr_t record, std::intptr_t lParam = 0) const;

protected:
    CDShortcutBarPane() = default;
    /// A child tree's selection change or double click.
    virtual void OnNotify(wxTreeEvent& event) = 0;

private:
    void OnWindowMessage(class CWindowMessageEvent& event);
    void OnTreeEvent(wxTreeEvent& event);
    wxString m_caption;
};
