#pragma once

// CGoodsReportFrame: the goods report in the goods window's right column.
// A navigation item (the search message, wParam 0-6) loads the items of the
// shops' sub-orders under it (CGoodsReportView). Typing a short title into
// the grid stores it at once; a failed store is told and the cell keeps the
// typed text. The grid's context menu ticks the selection or copies the item
// ids or merchant codes of the selected rows. Task item 8 exports the
// sub-orders of the ticked items under the current navigation item as order
// lines. The task panel is hidden. Made by class in the goods window. UI
// thread only.

#include "goods/GoodsReportQuery.h"
#include "ui/DReportFrameBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CUserDB;
class wxMenu;

/// What the goods report reaches outside itself; tests set their own.
struct GoodsReportServices {
    /// The open trade database, or null when it cannot be opened.
    std::function<CUserDB*()> tradeDB;
    /// The nicks of the active shops.
    std::function<std::vector<std::wstring>()> shopNicks;
    /// The platform time this many seconds back, "YYYY-MM-DD hh:mm:ss".
    std::function<std::wstring(int seconds)> platformTimeBack;
    /// The list's page size (the setting shortcutsearchpagesize).
    std::function<int()> pageSize;
    /// Shows a message box.
    std::function<void(const wxString& message)> message;
    /// Opens the order-line export of these oids.
    std::function<void(wxWindow& parent, std::vector<std::wstring> oids)> openOrderExport;
    /// Shows the menu at a point and returns the chosen id; empty: the grid's popup.
    std::function<int(wxWindow& window, wxMenu& menu, const wxPoint& point)> chooseCommand;
};
GoodsReportServices DefaultGoodsReportServices();
void SetGoodsReportServices(GoodsReportServices services);

class CGoodsReportFrame : public CDReportFrameBase {
public:
    static constexpr int kExportItemId = 8;
    static constexpr int kTickSelectedCommand = 32872;
    static constexpr int kCopyNumIidsCommand = 32876;
    static constexpr int kCopyOuterIidsCommand = 32874;

    CGoodsReportFrame();
    bool CreateFrame(wxWindow* parent, wxWindowID id) override;

    /// Loads the items of a navigation item (others act as item 0).
    void QueryGoods(int item);
    int GetCurrentItem() const { return m_item; }

    /// Runs a context-menu command; false for another one.
    bool RunContextCommand(int command);
    /// The text a copy command put on the clipboard (empty: none).
    std::wstring CopySelected(int command);
    /// What task item 8 does.
    void ExportCheckedGoods();
    /// Stores the short title typed for an item; false (told) when it failed.
    bool StoreShortTitle(const std::wstring& numIid, const std::wstring& shortTitle);
    std::unique_ptr<wxMenu> BuildContextMenu() const;

protected:
    void CreateTaskPanelItems(CDTaskPanel& taskPanel) override;
    void CreateListToolBarItems(wxToolBar& toolBar) override;
    CDReportDBViewBase* CreateReportView(wxWindow* splitter) override;
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override;

private:
    GoodsReportFilter Filter() const;
    void OnGridContextMenu(int x, int y);
    void OnValueChanged(wxCommandEvent& event);

    int m_item = 0;

    wxDECLARE_DYNAMIC_CLASS(CGoodsReportFrame);
};
