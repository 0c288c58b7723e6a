/*
 * Builds the three navigation trees of the stock workspace and turns a chosen item into a search
 * record or a reload. Each tree item carries a number; ChoiceOf gathers it with the item's text
 * and parent, the rules outside the panes decide what the choice means, and the pane carries the
 * outcome out. The loaders reach the tree through CStockTreeAdapter, which stands for items by
 * plain numbers. The goods database is looked up anew at each use, so a pane works for the bar's
 * current account, but its loaded branches change only when they are reloaded.
 */
#include "goods/ui/StockShortcutPanes.h"

#include "common/CommandIds.h"
#include "common/WindowMessages.h"
#include "db/DatabaseGlobals.h"
#include "db/StockDBList.h"
#include "goods/StockTreeLoaders.h"
#include "goods/ui/StockShortcutBar.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

// The number behind a tree item. The tree owns the object and deletes it with the item.
class CStockItemData : public wxTreeItemData {
public:
    explicit CStockItemData(int data) : m_data(data) {}
    int m_data;
};

// A branch whose captions and numbers are fixed in the code, nested to any depth.
struct FixedItem {
    const wchar_t* text;
    int data;
    std::vector<FixedItem> children;
};

wxTreeItemId AppendFixed(CStockTreeAdapter& model, StockTreeNode parent, const FixedItem& item)
{
    // The parent is added before its children, which need its node. The result is the top item of
    // the branch, so the caller can expand it or keep it.
    const StockTreeNode node = model.AppendItem(parent, item.text, item.data);
    for (const FixedItem& child : item.children)
        AppendFixed(model, node, child);
    return model.Item(node);
}

} // namespace

// The adapter.

wxTreeItemId CStockTreeAdapter::Item(StockTreeNode node) const
{
    // Node 0 stands for the hidden root. An invalid item id also converts to 0 in Node and would
    // then be taken for the root, so it has to be caught before the conversion.
    return node == 0 ? m_tree.GetRootItem() : wxTreeItemId(reinterpret_cast<void*>(node));
}

StockTreeNode CStockTreeAdapter::Node(const wxTreeItemId& item)
{
    return reinterpret_cast<StockTreeNode>(item.GetID());
}

StockTreeNode CStockTreeAdapter::AppendItem(StockTreeNode parent, const std::wstring& text,
                                            int data)
{
    return Node(m_tree.AppendItem(Item(parent), wxString(text), -1, -1, new CStockItemData(data)));
}

StockTreeNode CStockTreeAdapter::InsertFirstItem(StockTreeNode parent, const std::wstring& text,
                                                 int data)
{
    return Node(m_tree.PrependItem(Item(parent), wxString(text), -1, -1, new CStockItemData(data)));
}

void CStockTreeAdapter::DeleteChildren(StockTreeNode node)
{
    // Nodes are the tree's own item pointers, so node values and item ids from below this one must
    // not be used afterwards.
    m_tree.DeleteChildren(Item(node));
}

void CStockTreeAdapter::Expand(StockTreeNode node)
{
    // The hidden root cannot be expanded, and an item without children has nothing to open.
    if (node != 0 && m_tree.ItemHasChildren(Item(node)))
        m_tree.Expand(Item(node));
}

std::vector<StockTreeNode> CStockTreeAdapter::Children(StockTreeNode node) const
{
    // Direct children only, in display order. They are collected first, so a caller can change the
    // tree while going through the result.
    std::vector<StockTreeNode> children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree.GetFirstChild(Item(node), cookie); child.IsOk();
         child = m_tree.GetNextChild(Item(node), cookie))
        children.push_back(Node(child));
    return children;
}

std::wstring CStockTreeAdapter::GetText(StockTreeNode node) const
{
    return m_tree.GetItemText(Item(node)).ToStdWstring();
}

void CStockTreeAdapter::SetText(StockTreeNode node, const std::wstring& text)
{
    m_tree.SetItemText(Item(node), wxString(text));
}

int CStockTreeAdapter::GetData(StockTreeNode node) const
{
    // The root is added without data and gives 0. Items such as the ungrouped ones carry 0 as
    // well, so 0 alone does not identify an item.
    auto* data = dynamic_cast<CStockItemData*>(m_tree.GetItemData(Item(node)));
    return data ? data->m_data : 0;
}

// The pane base.

bool CStockShortcutPane::CreatePane(CDShortcutBar* bar, const wxString& title,
                                    const wxString& itemCaption, long extraStyle)
{
    // The order matters: the pane must exist as a window before it can be the tree's parent, and
    // the root must be there before the adapter appends to node 0. The derived panes add their
    // items only after this has succeeded.
    if (!CDShortcutBarPane::Create(bar, title))
        return false;
    // The command number is mapped to a window id here and mapped back in OnNotify, which compares
    // it with kTreeId.
    m_tree = new wxTreeCtrl(this, WxIdOfCommand(kTreeId), wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | extraStyle);
    m_tree->AddRoot(itemCaption);
    m_model = std::make_unique<CStockTreeAdapter>(*m_tree);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

CUserStockDB* CStockShortcutPane::GetGoodsDatabase() const
{
    // Null when the pane sits in another kind of bar or there is no current account. The callers
    // pass the result on unchecked, so the functions they call have to accept null.
    auto* bar = dynamic_cast<CStockShortcutBar*>(GetShortcutBar());
    if (!bar)
        return nullptr;
    const std::wstring account = bar->GetCurrentAccount();
    return account.empty() ? nullptr : FindUserStockDB(account);
}

int CStockShortcutPane::ExecGoodsSql(const std::wstring& sql) const
{
    return ::ExecGoodsSql(GetGoodsDatabase(), sql);
}

int CStockShortcutPane::ItemData(const wxTreeItemId& item) const
{
    return m_model->GetData(CStockTreeAdapter::Node(item));
}

// Describes an item without tree types, for the rules that decide what it means. For "我下架的" in the
// warehouse pane the result has data 4, hasParent true and parentData 1.
StockTreeChoice CStockShortcutPane::ChoiceOf(const wxTreeItemId& item) const
{
    StockTreeChoice choice;
    choice.data = ItemData(item);
    choice.text = m_tree->GetItemText(item).ToStdWstring();
    choice.hasChildren = m_tree->ItemHasChildren(item);
    const wxTreeItemId parent = m_tree->GetItemParent(item);
    // The hidden root does not count as a parent, so top-level items have none and parentData
    // keeps its default.
    choice.hasParent = parent.IsOk() && parent != m_tree->GetRootItem();
    if (choice.hasParent)
        choice.parentData = ItemData(parent);
    return choice;
}

void CStockShortcutPane::Send(GoodsSearchParam record) const
{
    // The message carries the address of this function's parameter, so the record can be used only
    // until the call returns; a receiver that needs it longer has to copy it.
    SendSearchRecord(reinterpret_cast<std::uintptr_t>(&record));
}

void CStockShortcutPane::OnNotify(wxTreeEvent& event)
{
    if (CommandOfWxId(event.GetId()) != kTreeId)
        return;
    // The tree's selection decides, not the item named in the event. With nothing selected,
    // nothing happens.
    const wxTreeItemId item = m_tree->GetSelection();
    if (item.IsOk())
        ChooseItem(item);
}

// On sale.

bool CShortcutPaneOnsaleGoods::Create(CDShortcutBar* bar)
{
    if (!CreatePane(bar, L"线上在售", L"线上出售中宝贝报表显示"))
        return false;
    AppendFixed(*m_model, 0, {L"线上出售中宝贝", StockTreeData::OnSaleAll, {}});
    m_shopCategoryRoot =
        AppendFixed(*m_model, 0, {L"按店内分类显示", StockTreeData::ShopCategoryRoot, {}});
    AppendFixed(*m_model, 0, {L"刷新店内分类", StockTreeData::RefreshShopCategories, {}});
    m_itemCategoryRoot =
        AppendFixed(*m_model, 0, {L"按宝贝分类显示", StockTreeData::ItemCategoryRoot, {}});
    AppendFixed(*m_model, 0, {L"刷新使用的宝贝分类", StockTreeData::RefreshItemCategories, {}});
    // The reloads work below the two branch items kept above, so they come after them.
    ReloadShopCategories();
    ReloadItemCategories();
    return true;
}

void CShortcutPaneOnsaleGoods::ReloadShopCategories()
{
    const StockTreeNode root = CStockTreeAdapter::Node(m_shopCategoryRoot);
    // The old entries go first, or a reload would show them twice. The ungrouped entry is inserted
    // after the load and still lands on top; it also guarantees a child, without which Expand does
    // nothing. Counting comes last because it works on the items just loaded.
    m_model->DeleteChildren(root);
    LoadShopCategoryTree(GetGoodsDatabase(), *m_model, root, L"0");
    m_model->InsertFirstItem(root, L"未分类宝贝", 0);
    m_model->Expand(root);
    CountShopCategoryItems(m_shopCategoryRoot);
}

void CShortcutPaneOnsaleGoods::ReloadItemCategories()
{
    const StockTreeNode root = CStockTreeAdapter::Node(m_itemCategoryRoot);
    // The category list comes from the system database, null while that is closed, but the counts
    // come from the current account's goods.
    LoadItemCategoryList(g_SystemDB.isOpen() ? &g_SystemDB : nullptr, *m_model, root);
    m_model->Expand(root);
    CountItemCategoryItems();
}

void CShortcutPaneOnsaleGoods::CountShopCategoryItems(const wxTreeItemId& item)
{
    ::CountShopCategoryItems(GetGoodsDatabase(), *m_model, CStockTreeAdapter::Node(item));
}

void CShortcutPaneOnsaleGoods::CountItemCategoryItems()
{
    ::CountItemCategoryItems(GetGoodsDatabase(), *m_model,
                             CStockTreeAdapter::Node(m_itemCategoryRoot));
}

void CShortcutPaneOnsaleGoods::ChooseItem(const wxTreeItemId& item)
{
    StockTreeChoice choice = ChoiceOf(item);
    // ChoiceOf passes on numbers only, so whether the item lies directly below the item category
    // branch is found by comparing tree items.
    choice.parentIsItemCategoryRoot = m_tree->GetItemParent(item) == m_itemCategoryRoot;
    StockPaneOutcome outcome = ChooseOnSaleItem(choice);
    switch (outcome.action) {
    case StockPaneAction::Send:
        Send(std::move(outcome.record));
        break;
    case StockPaneAction::ReloadShopCategories:
        ReloadShopCategories();
        break;
    case StockPaneAction::ReloadItemCategories:
        ReloadItemCategories();
        break;
    // For an outcome other than these three the pane does nothing.
    default:
        break;
    }
}

// Warehouse.

bool CShortcutPaneInstockGoods::Create(CDShortcutBar* bar)
{
    if (!CreatePane(bar, L"线上仓库", L"线上仓库中的宝贝报表显示"))
        return false;
    // The branch and its first child both carry 1; in the choice they differ by text and by the
    // parent fields. This tree is fixed, so it needs neither a database nor a reload.
    const wxTreeItemId waiting = AppendFixed(*m_model, 0,
                                             {L"等待上架的宝贝",
                                              1,
                                              {{L"所有等待上架的", 1, {}},
                                               {L"我下架的", 4, {}},
                                               {L"定时上架的", 5, {}},
                                               {L"从未上架的", 6, {}}}});
    AppendFixed(*m_model, 0, {L"全部卖完的宝贝", 7, {}});
    AppendFixed(*m_model, 0, {L"待您处理的违规宝贝", 8, {}});
    m_tree->Expand(waiting);
    return true;
}

void CShortcutPaneInstockGoods::ChooseItem(const wxTreeItemId& item)
{
    // Each choice here sends a record; the outcome's action is not looked at.
    Send(ChooseWarehouseItem(ChoiceOf(item)).record);
}

// Local goods.

bool CShortcutPaneLocalGoods::Create(CDShortcutBar* bar)
{
    if (!CreatePane(bar, L"本地宝贝", L"库存宝贝报表显示"))
        return false;
    m_allItemsRoot = AppendFixed(*m_model, 0, {L"库存的所有宝贝", StockTreeData::LocalAll, {}});
    const wxTreeItemId history = AppendFixed(*m_model, 0,
                                             {L"上传历史",
                                              StockTreeData::UploadHistory,
                                              {{L"今天", 62400, {}},
                                               {L"最近三天", 187200, {}},
                                               {L"最近七天", 436800, {}},
                                               {L"所有历史记录", 0, {}}}});
    // The caption's pointer is needed only during this call, as the tree keeps its own copy of the
    // text.
    AppendFixed(*m_model, 0, {ShowUploadedCaption(false).c_str(), StockTreeData::ShowUploaded, {}});
    ReloadGroups();
    m_tree->Expand(history);

    m_tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this](wxTreeEvent&) { OnTreeRightClick(); });
    m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, [this](wxTreeEvent& event) {
        // A veto makes the tree keep the old label, so a name that was not stored is not shown.
        if (!OnEndLabelEdit(event.GetItem(), event.GetLabel(), event.IsEditCancelled()))
            event.Veto();
    });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAddGroup(); }, kAddGroupCommand);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDeleteGroup(); }, kDeleteGroupCommand);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRenameGroup(); }, kRenameGroupCommand);
    return true;
}

void CShortcutPaneLocalGoods::ReloadGroups()
{
    const StockTreeNode root = CStockTreeAdapter::Node(m_allItemsRoot);
    m_model->DeleteChildren(root);
    // The ungrouped entry is appended before the groups and so stays above them. Groups are loaded
    // from parent 0, the number OnAddGroup uses for new groups directly below this item.
    m_model->AppendItem(root, L"未分组的宝贝", 0);
    CUserStockDB* db = GetGoodsDatabase();
    LoadLocalGroupTree(db, *m_model, root, 0);
    m_model->Expand(root);
    // Read again at each reload, since another account's database has its own group numbers.
    m_nextGroupId = NextLocalGroupId(db);
}

void CShortcutPaneLocalGoods::ChooseItem(const wxTreeItemId& item)
{
    StockPaneOutcome outcome = ChooseLocalItem(ChoiceOf(item), m_showUploaded);
    if (outcome.action == StockPaneAction::Send) {
        Send(std::move(outcome.record));
    } else if (outcome.action == StockPaneAction::ToggleShowUploaded) {
        // The switch flips and the caption follows, but no record is sent: the list changes with
        // the next item chosen. The flag goes into each later choice.
        m_showUploaded = m_showUploaded ? 0 : 1;
        m_tree->SetItemText(item, wxString(ShowUploadedCaption(m_showUploaded != 0)));
    }
}

LocalGroupMenu CShortcutPaneLocalGoods::OnTreeRightClick(bool popup)
{
    // Cleared first, so that a menu command cannot act on the target of an earlier click when no
    // menu is shown now.
    m_menuTarget = wxTreeItemId();
    const wxTreeItemId selected = m_tree->GetSelection();
    if (!selected.IsOk())
        return {};
    const LocalGroupMenu rules = LocalGroupMenuFor(ChoiceOf(selected));
    if (!rules.shown)
        return rules;
    // Set before the menu opens, because its commands read the target. With popup false the target
    // and the rules are prepared in the same way, but no menu appears.
    m_menuTarget = selected;
    if (popup) {
        wxMenu menu;
        menu.Append(kAddGroupCommand, L"添加分组");
        menu.AppendSeparator();
        menu.Append(kDeleteGroupCommand, L"删除分组");
        menu.AppendSeparator();
        menu.Append(kRenameGroupCommand, L"重命名分组");
        menu.Enable(kAddGroupCommand, rules.addEnabled);
        menu.Enable(kDeleteGroupCommand, rules.deleteEnabled);
        menu.Enable(kRenameGroupCommand, rules.renameEnabled);
        PopupMenu(&menu);
    }
    return rules;
}

void CShortcutPaneLocalGoods::OnAddGroup()
{
    const wxTreeItemId target = m_menuTarget;
    if (!target.IsOk())
        return;
    // The all-goods item carries its own number, which is not a group, so groups below it get
    // parent 0 instead.
    const int parentCid = target == m_allItemsRoot ? 0 : ItemData(target);
    // The number is used up even if adding fails; the next attempt takes the following one until
    // ReloadGroups sets the counter again.
    const int newId = m_nextGroupId++;
    const AddLocalGroupResult result = AddLocalGroup(
        GetGoodsDatabase(), parentCid, newId, m_tree->ItemHasChildren(target), [this] {
            // A question function that has been set replaces the message box, so the answer can
            // come without a window.
            if (m_question)
                return m_question();
            return wxMessageBox(kMoveGoodsQuestion, kLocalGroupQuestionCaption,
                                wxYES_NO | wxICON_QUESTION, this) == wxYES;
        });
    // A group that could not be stored is not shown either: it would vanish
    // at the next reload.
    if (result != AddLocalGroupResult::Added)
        return;
    // The item carries the new group's number, which renaming and deleting later read from it. The
    // group is already stored under the default name, so cancelling the edit that follows keeps
    // it.
    const wxTreeItemId item = m_model->Item(
        m_model->AppendItem(CStockTreeAdapter::Node(target), kNewLocalGroupName, newId));
    m_tree->SelectItem(item);
    EditLabel(item);
}

void CShortcutPaneLocalGoods::OnRenameGroup()
{
    if (m_menuTarget.IsOk())
        EditLabel(m_menuTarget);
}

void CShortcutPaneLocalGoods::EditLabel(const wxTreeItemId& item)
{
    // Labels are editable only from here until OnEndLabelEdit takes the style away again, so a
    // plain click on an item does not start an edit. A pane that is not on screen gets the style
    // but no edit field.
    m_tree->SetWindowStyleFlag(m_tree->GetWindowStyleFlag() | wxTR_EDIT_LABELS);
    if (IsShownOnScreen())
        m_tree->EditLabel(item);
}

bool CShortcutPaneLocalGoods::OnEndLabelEdit(const wxTreeItemId& item, const wxString& text,
                                             bool cancelled)
{
    m_tree->SetWindowStyleFlag(m_tree->GetWindowStyleFlag() & ~wxTR_EDIT_LABELS);
    // An empty name counts as a cancel. False, also when the rename fails, leads to the veto in
    // the tree's handler.
    if (cancelled || text.empty())
        return false;
    return RenameLocalGroup(GetGoodsDatabase(), ItemData(item), text.ToStdWstring());
}

void CShortcutPaneLocalGoods::OnDeleteGroup()
{
    const wxTreeItemId target = m_menuTarget;
    // Deleting a tree item takes its children along, so a group that still has subgroups is left
    // alone.
    if (!target.IsOk() || m_tree->ItemHasChildren(target))
        return;
    // Forgotten before the item can be deleted, or a later command would use an item that no
    // longer exists; the local copy serves the rest.
    m_menuTarget = wxTreeItemId();
    const int group = ItemData(target);
    // Neither the all-goods item nor the ungrouped entry, whose number is 0, is a stored group.
    if (target == m_allItemsRoot || group == 0)
        return;
    // A group the database kept stays in the tree, as it would at the next reload.
    if (DeleteLocalGroup(GetGoodsDatabase(), group))
        m_tree->Delete(target);
}
