#pragma once

// CExpressTemplagePropertyGrid: the e-waybill template manager's grid. A
// tool bar above ("商品短标题管理", "商品打印项排序配置"), the items of a
// template below it with a description box, and the two verbs under the
// grid. The items are addressed by their ids (ItemId); ShowChain fills them from
// the chain without sending any change. The owner handles wxEVT_PG_CHANGED
// (ItemIdOf gives the changed item's id) and the refresh request.
// UI thread only.

#include <functional>
#include <wx/panel.h>
#include <wx/propgrid/manager.h>
#include <wx/toolbar.h>

class CExpressTemplateChain;
class CUserDB;

namespace ExpressTemplateItem {
constexpr int Account = 1;
constexpr int Provider = 2;
constexpr int CloudTemplate = 4;
constexpr int Branch = 8;
constexpr int BranchInfo = 9;
constexpr int Address = 16;
constexpr int AddressInfo = 17;
constexpr int Printer = 32;
constexpr int PrintItems = 64;
constexpr int Separator = 65;
constexpr int SenderMobile = 128;
constexpr int SenderPhone = 129;
constexpr int SenderName = 130;
// Verbs and the account item's in-place button.
constexpr int RefreshVerb = 131;
constexpr int TestPrintVerb = 132;
} // namespace ExpressTemplateItem

namespace TemplateGridTool {
constexpr int ShortTitles = 1361;
constexpr int PrintItemOrder = 1362;
} // namespace TemplateGridTool

class CExpressTemplagePropertyGrid : public wxPanel {
public:
    /// db: where the tool bar's print-item order lives; null: the program's
    /// trade database.
    CExpressTemplagePropertyGrid(wxWindow* parent, wxWindowID id, const wxSize& size,
                                 CUserDB* db = nullptr);

    /// The tool bar of the template managers: "商品短标题管理" opens (or raises)
    /// the goods window; "商品打印项排序配置" runs the print-item order dialog
    /// on db (null: the program's trade database).
    static void BuildToolBar(wxToolBar* bar, CUserDB* db = nullptr);

    /// Fills every item from the chain and rewrites the caption.
    void ShowChain(const CExpressTemplateChain& chain);
    /// Only the caption (after a rename).
    void ShowCaption(const CExpressTemplateChain& chain);

    wxPGProperty* Item(int id) const;
    /// The id of a changed item (a flag child counts as its item); 0 for none.
    static int ItemIdOf(wxPGProperty* property);

    wxPropertyGridManager* Manager() const { return m_manager; }
    wxToolBar* ToolBar() const { return m_toolBar; }
    wxPGProperty* Category() const { return m_category; }
    wxWindow* Verb(int id) const { return FindWindow(id); }
    /// Called by the account item's button and the refresh verb.
    void SetRefreshHandler(std::function<void()> handler) { m_refresh = std::move(handler); }
    void RequestRefresh();

    /// The check list's entries, in order, and their bits.
    static const std::vector<std::pair<const wchar_t*, int>>& PrintItemBits();

private:
    void BuildItems();

    wxToolBar* m_toolBar;
    wxPropertyGridManager* m_manager;
    wxPGProperty* m_category = nullptr;
    std::function<void()> m_refresh;
};
