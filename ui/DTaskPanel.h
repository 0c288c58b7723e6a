#pragma once

// CDTaskPanel: a task panel, a scrolled column of captioned groups, each a
// column of items. Items are drawn by the panel (separators, spaces, and any
// item a subclass of CDTaskPanelGroupItem draws: markup items, for instance)
// or are hosted windows (buttons, edit boxes) that the panel places.
//
// A click on an item (a hosted window, or a drawn item that is clickable,
// such as a link) reaches the panel's owner (its notification target, else
// its parent) as the TaskPanelNotify notification, wParam 1 and lParam the
// item. UI thread only.

#include <memory>
#include <vector>
#include <wx/scrolwin.h>

class CDTaskPanelGroup;
class wxDC;

/// One item of a group. The group owns it.
class CDTaskPanelGroupItem {
public:
    virtual ~CDTaskPanelGroupItem() = default;
    /// The item's height for the width the group offers.
    virtual int GetHeight(int width) const = 0;
    /// Draws the item in its rectangle (window items draw themselves).
    virtual void Draw(wxDC& dc, const wxRect& rect) const {}
    /// Takes the rectangle the group gives it (window items move their window).
    virtual void Place(const wxRect& rect) { m_rect = rect; }
    /// Whether a click on the drawn item notifies the owner (links do).
    virtual bool IsClickable() const { return false; }
    /// The tooltip shown while the mouse is over the item.
    virtual wxString Tooltip() const { return {}; }

    const wxRect& Rect() const { return m_rect; }
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    CDTaskPanelGroup* Group() const { return m_group; }

private:
    friend class CDTaskPanelGroup;
    CDTaskPanelGroup* m_group = nullptr;
    wxRect m_rect;
    int m_id = 0;
};

/// An item that hosts a window (not owned: the window belongs to its dialog).
class CDTaskPanelControlItem : public CDTaskPanelGroupItem {
public:
    explicit CDTaskPanelControlItem(wxWindow* control) : m_control(control) {}
    int GetHeight(int width) const override;
    void Place(const wxRect& rect) override;
    wxWindow* Control() const { return m_control; }

private:
    wxWindow* m_control;
};

class CDTaskPanel;

class CDTaskPanelGroup {
public:
    CDTaskPanelGroup(CDTaskPanel* panel, wxString caption, int id);
    /// Adds an item (the group takes it) and lays the panel out again.
    CDTaskPanelGroupItem* AddItem(std::unique_ptr<CDTaskPanelGroupItem> item);
    /// Adds an item that hosts the window; returns it.
    CDTaskPanelControlItem* AddControlItem(wxWindow* control, int id);
    /// Inserts an item before the one at index (at the end past the last).
    CDTaskPanelGroupItem* InsertItem(size_t index, std::unique_ptr<CDTaskPanelGroupItem> item);
    /// Removes and deletes the item (a hosted window stays with its owner).
    void RemoveItem(const CDTaskPanelGroupItem* item);
    /// The item's place in the group; the item count when it is not there.
    size_t IndexOf(const CDTaskPanelGroupItem* item) const;

    CDTaskPanel* Panel() const { return m_panel; }
    const wxString& Caption() const { return m_caption; }
    void SetCaption(const wxString& caption);
    int GetID() const { return m_id; }
    const std::vector<std::unique_ptr<CDTaskPanelGroupItem>>& Items() const { return m_items; }
    /// Places the items from y; returns the y below the group.
    int Layout(int x, int y, int width);
    const wxRect& CaptionRect() const { return m_captionRect; }

private:
    CDTaskPanel* m_panel;
    wxString m_caption;
    int m_id;
    wxRect m_captionRect;
    std::vector<std::unique_ptr<CDTaskPanelGroupItem>> m_items;
};

class CDTaskPanel : public wxScrolledWindow {
public:
    CDTaskPanel(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxVSCROLL);

    CDTaskPanelGroup* AddGroup(const wxString& caption, int id = 0);
    /// Removes every group with its drawn items.
    void RemoveAllGroups();
    /// The clickable item under a point of the client area, or null.
    CDTaskPanelGroupItem* ClickableItemAt(const wxPoint& point) const;
    const std::vector<std::unique_ptr<CDTaskPanelGroup>>& Groups() const { return m_groups; }

    /// The task-panel theme number (5 classic, 13 modern).
    void SetTheme(int theme);
    int Theme() const { return m_theme; }

    /// The window notified of item clicks; null means the parent.
    void SetNotifyWindow(wxWindow* window) { m_notifyWindow = window; }
    wxWindow* NotifyOwner() const { return m_notifyWindow ? m_notifyWindow : GetParent(); }
    /// Sends the click notification for item to the owner.
    void NotifyItemClicked(CDTaskPanelGroupItem* item);

    /// Places every group and item again.
    void Reposition();

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    std::vector<std::unique_ptr<CDTaskPanelGroup>> m_groups;
    wxWindow* m_notifyWindow = nullptr;
    int m_theme;
};
