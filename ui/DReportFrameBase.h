#pragma once

// CDReportFrameBase: the frame of every list window in the workspaces: the
// "列表操作" toolbar, a splitter with the list's view on the left and a task
// panel on the right, and the tick, refresh, search, grouping, field and
// print commands that act on the view's grid. A derived frame adds its view
// (CreateReportView), its task-panel items and its toolbar items, and reacts
// to task-panel clicks. The grid reports double clicks and selection changes
// to this frame. Created by class in a workspace pane (CreateFrame).
// UI thread only.

#include "ui/DPaneFrame.h"

#include <cstdint>

class CDReportDBViewBase;
class CDSplitterWnd;
class CDTaskPanel;
class CDTaskPanelGroupItem;
class CWindowMessageEvent;
class wxButton;
class wxToolBar;

/// The list frames' commands (toolbar resource 338 and the hidden ones).
namespace ReportFrameCommand {
constexpr int FieldChooser = 32797;
constexpr int GroupBox = 32798;
constexpr int Search = 32799;
constexpr int TickSelected = 32800;
constexpr int InvertSelected = 32801;
constexpr int UntickSelected = 32802;
constexpr int Refresh = 32803;
constexpr int TickAll = 32804;
constexpr int InvertAll = 32805;
constexpr int UntickAll = 32806;
constexpr int Hide = 32807;
constexpr int Print = 32808;
constexpr int MultiFunction = 32809;
constexpr int Multiline = 32810;
constexpr int Preview = 32811;
constexpr int RemoveTicked = 32812;
constexpr int Label = 32813;
constexpr int Reload = 32828;
} // namespace ReportFrameCommand

class CDReportFrameBase : public CDPaneFrame {
public:
    /// Bits of the toolbar button mask, one per list-toolbar control.
    enum ToolbarMask : std::uint32_t {
        MaskLabel = 1,
        MaskTickAll = 2,
        MaskInvertAll = 4,
        MaskTickSelected = 8,
        MaskInvertSelected = 16,
        MaskRefresh = 32,
        MaskHide = 64,
        MaskSearch = 128,
        MaskGroupBox = 256,
        MaskFieldChooser = 512,
        MaskMultiline = 1024,
        MaskPreview = 2048,
        MaskPrint = 4096,
        MaskMultiFunction = 8192,
    };
    static constexpr int kListToolbarId = 338;

    CDReportFrameBase() = default;
    /// Stops the view's loader before the children go.
    ~CDReportFrameBase() override;

    /// Creates the toolbar (when on), the splitter, the view and the task panel.
    bool CreateFrame(wxWindow* parent, wxWindowID id) override;

    /// Runs a list command; false when the command is not the base's.
    bool ExecuteCommand(int command);

    CDReportDBViewBase* GetView() const { return m_view; }
    CDTaskPanel* GetTaskPanel() const { return m_taskPanel; }
    CDSplitterWnd* GetSplitter() const { return m_splitter; }
    wxToolBar* GetListToolBar() const { return m_toolBar; }
    /// The chevron right of the list toolbar ("»"), shown while the bar is
    /// too narrow for its tools; it opens a menu of them all.
    wxButton* GetToolsMenuButton() const { return m_toolsMenuButton; }
    int GetTaskPanelWidth() const { return m_taskPanelWidth; }

    // Set at construction (before CreateFrame).
    void SetListToolBarOn(bool on) { m_listToolBarOn = on; }
    void SetTaskPanelShown(bool shown) { m_taskPanelShown = shown; }
    std::uint32_t& ToolbarButtonMask() { return m_toolbarMask; }

protected:
    virtual void CreateTaskPanelItems(CDTaskPanel& taskPanel) {}
    virtual void CreateListToolBarItems(wxToolBar& toolBar) {}
    /// Creates the list's own view (parent: the splitter); null for a plain one.
    virtual CDReportDBViewBase* CreateReportView(wxWindow* splitter) { return nullptr; }
    virtual bool IsTaskPanelNotifyHandled(std::uintptr_t wParam, std::intptr_t lParam)
    {
        return true;
    }
    virtual bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) { return true; }

private:
    void CreateListToolBar();
    /// Shows the chevron when the bar's tools need more than width.
    void UpdateToolsMenuButton(int width);
    void ShowToolsMenu();
    bool CreateClient();
    void ShowFloating(wxWindow* window);
    void TogglePreviews();
    void OnCommand(wxCommandEvent& event);
    /// Shows the drop-down menu of the tool; false when it has none.
    bool ShowToolDropdown(int command);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnSize(wxSizeEvent& event);

    int m_lastClientWidth = 0;
    int m_taskPanelWidth = 0;
    bool m_listToolBarOn = true;
    bool m_taskPanelShown = true;
    std::uint32_t m_toolbarMask = ~std::uint32_t(MaskHide);
    CDTaskPanel* m_taskPanel = nullptr;
    CDSplitterWnd* m_splitter = nullptr;
    CDReportDBViewBase* m_view = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxButton* m_toolsMenuButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CDReportFrameBase);
};
