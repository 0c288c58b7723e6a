#pragma once

// CWorkspaceFrame: the base of the main frame's three workspaces. It owns a
// CDSplitterWnd whose left column holds the workspace's shortcut bar (whose
// panes send their search records here) and whose right column holds its
// list frames, one visible at a time; the menu the main menu bar shows while
// the workspace is active; and the handlers of that menu's commands (a
// command without a handler is shown disabled). UI thread only.
//
// The list frames belong to the list windows' own code, which names their
// classes with SetWorkspaceListClass before the workspaces are built; a
// workspace whose lists are not named shows an empty right column.

#include "ui/DSplitterWnd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

class CDShortcutBar;
class CShortcutColumn;

/// The list frames the workspaces host.
enum class WorkspaceList { Trade, Order, GroupOrder, Package, Batch };
/// Names the frame class of a list (null: none). Before the workspaces exist.
void SetWorkspaceListClass(WorkspaceList list, const wxClassInfo* frameClass);
const wxClassInfo* GetWorkspaceListClass(WorkspaceList list);

/// A list frame that loads the rows of a search record.
template <class Record> class CSearchListTarget {
public:
    virtual ~CSearchListTarget() = default;
    virtual void LoadRows(const Record& record) = 0;
};

class CWorkspaceFrame : public wxPanel {
public:
    CWorkspaceFrame(wxWindow* parent, WorkspaceMenu menu, std::wstring statusText,
                    std::wstring navigationCaption);
    ~CWorkspaceFrame() override;

    WorkspaceMenu& Menu() { return m_menu; }
    /// Pane 0's text while the workspace is active ("当前：订单管理"...).
    const std::wstring& StatusText() const { return m_statusText; }
    CDSplitterWnd* Splitter() const { return m_splitter; }
    /// The left column; its target window is the workspace.
    CDShortcutBar* ShortcutBar() const { return m_bar; }
    /// The caption of the bar's strip while it is minimised.
    const std::wstring& NavigationCaption() const { return m_navigationCaption; }

    /// The shortcut bar's notification (see CShortcutColumn).
    long OnShortcutBarNotify(int code);

    void SetCommandHandler(int id, std::function<void()> handler);
    bool HasCommand(int id) const;
    /// Runs the command's handler; false when it has none.
    bool RunCommand(int id);

protected:
    /// The search message (WindowMessage::SearchRecord) with the sender's record.
    virtual void OnSearchRecord(std::uintptr_t record) = 0;
    /// Shows the list frame in the right column when it is not shown yet.
    void ShowListFrame(CDPaneFrame* frame);
    /// The shown frame as a target of Record, or null.
    template <class Record> CSearchListTarget<Record>* ShownTarget() const
    {
        return dynamic_cast<CSearchListTarget<Record>*>(m_splitter->PaneFrame());
    }

private:
    void OnWindowMessage(class CWindowMessageEvent& event);

    WorkspaceMenu m_menu;
    std::wstring m_statusText;
    std::wstring m_navigationCaption;
    CDSplitterWnd* m_splitter;
    CDShortcutBar* m_bar;
    std::unique_ptr<CShortcutColumn> m_column;
    std::map<int, std::function<void()>> m_commands;
};
