#pragma once

// CWorkspaceFrame: the base of the main frame's three workspaces. It owns a
// CDSplitterWnd whose left column holds the workspace's shortcut bar and
// whose right column holds its list frames, the menu the main menu bar shows
// while the workspace is active, and the handlers of that menu's commands (a
// command without a handler is shown disabled). UI thread only.

#include "ui/DSplitterWnd.h"

#include <functional>
#include <map>
#include <string>
#include <vector>
#include <wx/panel.h>

/// A workspace menu: popups of items in order.
struct WorkspaceMenu {
    struct Item {
        int id;
        std::wstring caption;
    };
    struct Popup {
        std::wstring caption;
        std::vector<Item> items;
    };
    int resourceId = 0;
    std::vector<Popup> popups;

    /// Drops the items with this id from every popup.
    void RemoveItem(int id);
};

class CWorkspaceFrame : public wxPanel {
public:
    /// The shortcut bar's notification codes (message 10215).
    static constexpr int kBarSelectionChanging = 1;
    static constexpr int kBarRightClick = 2;
    static constexpr int kBarMinimiseButton = 4;

    CWorkspaceFrame(wxWindow* parent, WorkspaceMenu menu, std::wstring statusText,
                    std::wstring navigationCaption);

    WorkspaceMenu& Menu() { return m_menu; }
    /// Pane 0's text while the workspace is active ("当前：订单管理"...).
    const std::wstring& StatusText() const { return m_statusText; }
    CDSplitterWnd* Splitter() const { return m_splitter; }
    /// The left column, the shortcut bar's place.
    wxWindow* ShortcutColumn() const { return m_shortcutColumn; }

    /// Message 10215: the minimise button toggles the left column between
    /// 250 and 32 pixels; selection changes and right clicks are let through.
    /// Returns 1 for those three codes, 0 for any other.
    long OnShortcutBarNotify(int code);
    bool IsShortcutBarMinimised() const { return m_barMinimised; }

    void SetCommandHandler(int id, std::function<void()> handler);
    bool HasCommand(int id) const;
    /// Runs the command's handler; false when it has none.
    bool RunCommand(int id);

private:
    void SetShortcutColumnWidth(int width);

    WorkspaceMenu m_menu;
    std::wstring m_statusText;
    CDSplitterWnd* m_splitter;
    wxWindow* m_shortcutColumn;
    bool m_barMinimised = false;
    std::map<int, std::function<void()>> m_commands;
};
