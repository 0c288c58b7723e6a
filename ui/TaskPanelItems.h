#pragma once

// Items of the parameter panels: a separator line, a blank space, a text
// (drawn by the panel and owned by their group), and a push button, a check
// box and an edit box (windows owned by their dialog or frame, hosted by a
// control item of the group).

#include "ui/DTaskPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

class CTaskPanelSeparatorItem : public CDTaskPanelGroupItem {
public:
    static constexpr int kHeight = 4;
    int GetHeight(int) const override { return kHeight; }
    /// A sunken line: shadow on the top and left, highlight on the bottom and right.
    void Draw(wxDC& dc, const wxRect& rect) const override;
};

class CTaskPanelSpaceItem : public CDTaskPanelGroupItem {
public:
    explicit CTaskPanelSpaceItem(int height) : m_height(height) {}
    int GetHeight(int) const override { return m_height; }

private:
    int m_height;
};

/// Lines of plain text, not clickable. "\r\n" and "\n" break lines; the
/// text is drawn as it is, never read as markup.
class CTaskPanelTextItem : public CDTaskPanelGroupItem {
public:
    explicit CTaskPanelTextItem(wxString text, int id = 0);
    int GetHeight(int width) const override;
    void Draw(wxDC& dc, const wxRect& rect) const override;
    const wxString& GetText() const { return m_text; }
    /// Takes the new text and lays the panel out again (the line count may change).
    void SetText(const wxString& text);

private:
    wxString m_text;
};

/// A push button in a group. Mouse-down does not press it: the panel's owner
/// gets the click notification at once, as for a link item.
class CTaskPanelButtonItem : public wxButton {
public:
    /// False when the window cannot be made (no item is added then).
    bool Create(CDTaskPanelGroup* group, const wxString& caption, const wxRect& rect, int id);
    CDTaskPanelControlItem* ControlItem() const { return m_controlItem; }

private:
    void OnLeftDown(wxMouseEvent& event);
    CDTaskPanelControlItem* m_controlItem = nullptr;
};

/// A check box in a group that does not tick itself when clicked: a
/// mouse-down notifies the panel's owner, which sets the tick. The keyboard
/// (space) still ticks it directly.
class CTaskPanelCheckItem : public wxCheckBox {
public:
    bool Create(CDTaskPanelGroup* group, const wxString& caption, const wxRect& rect, int id);
    CDTaskPanelControlItem* ControlItem() const { return m_controlItem; }

private:
    void OnLeftDown(wxMouseEvent& event);
    CDTaskPanelControlItem* m_controlItem = nullptr;
};

/// An edit box in a group, with Ctrl+A (select all), C, V, X and Z.
class CTaskPanelEditItem : public wxTextCtrl {
public:
    bool Create(CDTaskPanelGroup* group, const wxRect& rect, int id, long style);
    CDTaskPanelControlItem* ControlItem() const { return m_controlItem; }

private:
    void OnKeyDown(wxKeyEvent& event);
    CDTaskPanelControlItem* m_controlItem = nullptr;
};
