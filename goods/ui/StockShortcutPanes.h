#pragma once

// The stock workspace's three panes, each with one tree (32787): goods on
// sale by shop and item category, goods in the platform's warehouse by
// state, and the account's local goods by local group and upload date.
// Choosing an item sends its GoodsSearchParam (4015) to the workspace; the
// local pane also edits the account's local groups. The trees' rules live
// in goods/StockPaneChoice.h. UI thread only.

#include "goods/LocalGroups.h"
#include "goods/StockPaneChoice.h"
#include "goods/StockTree.h"
#include "ui/DShortcutBar.h"

#include <functional>
#include <memory>
#include <wx/treectrl.h>

class CUserStockDB;
class CSQLite3DBEx;

/// The tree control seen as an IStockTree; node 0 is the hidden root.
class CStockTreeAdapter : public IStockTree {
public:
    explicit CStockTreeAdapter(wxTreeCtrl& tree) : m_tree(tree) {}

    StockTreeNode AppendItem(StockTreeNode parent, const std::wstring& text, int data) override;
    StockTreeNode InsertFirstItem(StockTreeNode parent, const std::wstring& text,
                                  int data) override;
    void DeleteChildren(StockTreeNode node) override;
    void Expand(StockTreeNode node) override;
    std::vector<StockTreeNode> Children(StockTreeNode node) const override;
    std::wstring GetText(StockTreeNode node) const override;
    void SetText(StockTreeNode node, const std::wstring& text) override;
    int GetData(StockTreeNode node) const override;

    wxTreeItemId Item(StockTreeNode node) const;
    static StockTreeNode Node(const wxTreeItemId& item);

private:
    wxTreeCtrl& m_tree;
};

class CStockShortcutPane : public CDShortcutBarPane {
public:
    static constexpr int kTreeId = 32787;

    /// The goods database of the bar's current account, or null.
    CUserStockDB* GetGoodsDatabase() const;
    /// Runs a statement on it: -1 without one, else the database's result.
    int ExecGoodsSql(const std::wstring& sql) const;

    wxTreeCtrl* Tree() const { return m_tree; }
    IStockTree& TreeModel() { return *m_model; }
    /// Item data and text of a tree item.
    int ItemData(const wxTreeItemId& item) const;
    /// The item's place in its tree for the choice rules.
    StockTreeChoice ChoiceOf(const wxTreeItemId& item) const;
    /// Acts on a chosen item as a selection change does.
    virtual void ChooseItem(const wxTreeItemId& item) = 0;

protected:
    bool CreatePane(CDShortcutBar* bar, const wxString& title, const wxString& itemCaption,
                    long extraStyle = 0);
    /// Sends the record to the workspace.
    void Send(GoodsSearchParam record) const;
    void OnNotify(wxTreeEvent& event) override;

    wxTreeCtrl* m_tree = nullptr;
    std::unique_ptr<CStockTreeAdapter> m_model;
};

class CShortcutPaneOnsaleGoods : public CStockShortcutPane {
public:
    bool Create(CDShortcutBar* bar);
    void ReloadShopCategories();
    void ReloadItemCategories();
    void CountShopCategoryItems(const wxTreeItemId& item);
    void CountItemCategoryItems();
    void ChooseItem(const wxTreeItemId& item) override;

    wxTreeItemId ShopCategoryRoot() const { return m_shopCategoryRoot; }
    wxTreeItemId ItemCategoryRoot() const { return m_itemCategoryRoot; }

private:
    wxTreeItemId m_shopCategoryRoot;
    wxTreeItemId m_itemCategoryRoot;
};

class CShortcutPaneInstockGoods : public CStockShortcutPane {
public:
    bool Create(CDShortcutBar* bar);
    void ChooseItem(const wxTreeItemId& item) override;
};

class CShortcutPaneLocalGoods : public CStockShortcutPane {
public:
    static constexpr int kAddGroupCommand = 2025;
    static constexpr int kDeleteGroupCommand = 2026;
    static constexpr int kRenameGroupCommand = 2027;

    /// The Yes/No question whether a group's goods move into its new sub-group.
    using MoveGoodsQuestion = std::function<bool()>;

    bool Create(CDShortcutBar* bar);
    void ReloadGroups();
    void ChooseItem(const wxTreeItemId& item) override;

    /// Right click: the menu for the selected item; opens it unless told
    /// not to (tests) and makes that item the menu's target.
    LocalGroupMenu OnTreeRightClick(bool popup = true);
    void OnAddGroup();
    void OnRenameGroup();
    void OnDeleteGroup();
    /// The end of a label edit: false refuses the text.
    bool OnEndLabelEdit(const wxTreeItemId& item, const wxString& text, bool cancelled);

    void SetMoveGoodsQuestion(MoveGoodsQuestion question) { m_question = std::move(question); }
    wxTreeItemId AllItemsRoot() const { return m_allItemsRoot; }
    wxTreeItemId MenuTarget() const { return m_menuTarget; }
    int NextGroupId() const { return m_nextGroupId; }
    int ShowUploaded() const { return m_showUploaded; }

private:
    void EditLabel(const wxTreeItemId& item);

    wxTreeItemId m_allItemsRoot;
    int m_showUploaded = 0;
    wxTreeItemId m_menuTarget;
    int m_nextGroupId = 100;
    MoveGoodsQuestion m_question;
};
