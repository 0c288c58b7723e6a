/*
 * Runs a dialog in which a list picks a stored query and a property grid edits it. The two sides
 * meet in m_current, the full record behind the grid: selecting a row loads it by the id kept as
 * the row's entry data, and grid edits or the condition editor change it and then save it whole.
 * Adding, renaming and deleting go from the list straight to the database. When a save or rename
 * fails, the user is told and the stored content is read back.
 */
#include "search/ui/AdvanceSearchOptionManageDlg.h"

#include "search/AdvanceSearchShortcutStore.h"
#include "ui/DEditListBox.h"
#include "ui/PropertyGridItemText.h"
#include "ui/XTPPropertyGridItemButton.h"

#include <cmath>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr wchar_t kEmptyCaption[] = L"当前自定义查询快捷内容【空】";

} // namespace

CAdvanceSearchOptionManageDlg::CAdvanceSearchOptionManageDlg(int cmdType, wxWindow* parent,
                                                             CSQLite3DBEx& db,
                                                             EditConditionFunction editCondition)
    : CResizeDialog(parent, wxID_ANY, L"高级查询菜单和子条件项管理"), m_cmdType(cmdType), m_db(db),
      m_editCondition(std::move(editCondition)),
      m_message([this](const wxString& message, const wxString& caption, long style) {
          return wxMessageBox(message, caption, style, this);
      })
{
    // A negative id means no query has been shown yet; UpdateCaption, SaveCurrent and
    // EditCondition all return early on it.
    m_current.id = -1;
}

void CAdvanceSearchOptionManageDlg::SetMessageFunction(MessageFunction function)
{
    // Before OnInitDialog there is no list, so the function is kept and handed over when the list
    // is created; later calls replace it in both places.
    m_message = std::move(function);
    if (m_list)
        m_list->SetMessageFunction(m_message);
}

// These names are the grid's keys: BuildGrid creates the properties with them, ShowShortcut sets
// values by them and OnGridChanged recognises edits by them. Each must be unique within the grid.
wxString CAdvanceSearchOptionManageDlg::PropertyName(Item item)
{
    switch (item) {
    case DescItem:
        return "desc";
    case ShowItem:
        return "is_show";
    case SortFieldItem:
        return "orderbyid";
    case SortOrderItem:
        return "seqencing";
    case PageNoItem:
        return "pageno";
    case PageSizeItem:
        return "pagesize";
    case ConditionItem:
        return "condition";
    }
    return wxString();
}

void CAdvanceSearchOptionManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    // Sized before the grid exists: laid out narrower, the grid's
    // description box would get a negative width.
    SetMinSize(wxSize(640, 420));
    SetSize(wxSize(760, 480));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_list =
        new CDEditListBox(this, kListId, L"自定义查询快捷菜单:", wxDefaultPosition,
                          wxSize(220, 360), wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE);
    m_list->SetNewItemText(L"查询快捷菜单_");
    m_list->SetMessageFunction(m_message);
    row->Add(m_list, 1, wxEXPAND | wxALL, 5);
    // The grid with a line of help below it (the grid manager's own help box
    // upsets GTK's size checks when it is laid out).
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxPropertyGrid(this, kGridId, wxDefaultPosition, wxSize(440, 300),
                                wxPG_DEFAULT_STYLE | wxPG_BOLD_MODIFIED);
    auto* help = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 40));
    right->Add(m_grid, 1, wxEXPAND);
    right->Add(help, 0, wxEXPAND | wxTOP, 4);
    row->Add(right, 2, wxEXPAND | wxALL, 5);
    // The property is null when the selection is cleared, and the help line is then emptied.
    m_grid->Bind(wxEVT_PG_SELECTED, [help](wxPropertyGridEvent& event) {
        help->SetLabel(event.GetProperty() ? event.GetProperty()->GetHelpString() : wxString());
        event.Skip();
    });
    ContentSizer()->Add(row, 1, wxEXPAND);
    // The properties must exist before LoadShortcutList below, because selecting the first query
    // writes its values into them.
    BuildGrid();

    m_list->SetHandlers({
        [this](long index, const std::wstring& name) { OnShortcutAdded(index, name); },
        [this](long index, const std::wstring& name) { OnShortcutNameEdited(index, name); },
        [this](long index) { OnShortcutDeleting(index); },
        [this] { OnShortcutSelChanged(); },
    });
    // Skip lets the list box's own handling of the event run as well.
    m_list->GetListCtrl()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        event.Skip();
        OnShortcutSelChanged();
    });
    m_grid->Bind(wxEVT_PG_CHANGED, &CAdvanceSearchOptionManageDlg::OnGridChanged, this);
    LoadShortcutList();
    Layout();
}

// The items all hang under m_category, whose text doubles as the summary line that UpdateCaption
// rewrites. The values given here show only until a query is loaded.
void CAdvanceSearchOptionManageDlg::BuildGrid()
{
    m_category = m_grid->Append(new wxPropertyCategory(kEmptyCaption, "category"));
    auto* desc =
        m_grid->AppendIn(m_category, new wxStringProperty(L"查询描述", PropertyName(DescItem)));
    desc->SetHelpString(L"设置查询快捷内容的描述");

    wxPGProperty* sort = m_grid->AppendIn(m_category, new wxPropertyCategory(L"报表记录显示排序"));
    // The number beside each caption is the value stored in orderbyid, not a list position, so
    // reordering the entries is harmless while renumbering them changes what stored queries mean.
    // The initial 2 selects "按付款时间".
    wxPGChoices fields;
    fields.Add(L"按下单时间", 1);
    fields.Add(L"按付款时间", 2);
    fields.Add(L"按订单修改时间", 3);
    fields.Add(L"按快递单打印时间", 4);
    fields.Add(L"按发货单打印时间", 5);
    fields.Add(L"按发货时间", 6);
    m_grid->AppendIn(sort, new wxEnumProperty(L"排序字段", PropertyName(SortFieldItem), fields, 2))
        ->SetHelpString(L"显示列表记录是，按选择字段进行排序显示");
    wxPGChoices orders;
    orders.Add(L"降序", 0);
    orders.Add(L"升序", 1);
    m_grid->AppendIn(sort, new wxEnumProperty(L"排序", PropertyName(SortOrderItem), orders, 0))
        ->SetHelpString(L"显示列表记录是，升序、降序显示选择");

    wxPGProperty* range = m_grid->AppendIn(m_category, new wxPropertyCategory(L"报表显示记录范围"));
    m_grid->AppendIn(range, new wxIntProperty(L"显示页码", PropertyName(PageNoItem), 1))
        ->SetHelpString(L"显示列表记录页码");
    m_grid->AppendIn(range, new wxIntProperty(L"页记录数", PropertyName(PageSizeItem), 5000))
        ->SetHelpString(L"显示列表记录页码");

    m_grid
        ->AppendIn(m_category,
                   new CXTPPropertyGridItemButton(L"设置查询条件项", PropertyName(ConditionItem),
                                                  [this] { EditCondition(); }))
        ->SetHelpString(L"打开条件项配置窗口，配置查询条件");
    // Here value and position differ: "显示" comes first with the value 1, "隐藏" second with 0.
    wxPGChoices shown;
    shown.Add(L"显示", 1);
    shown.Add(L"隐藏", 0);
    m_grid
        ->AppendIn(m_category,
                   new wxEnumProperty(L"显示在导航栏", PropertyName(ShowItem), shown, 1))
        ->SetHelpString(L"当前查询是否显示在导航栏");
    // The caption column gets a quarter of the width: 100 of 400 pixels.
    m_grid->SetSplitterPosition(m_grid->GetClientSize().x / 4);
}

void CAdvanceSearchOptionManageDlg::LoadShortcutList()
{
    const auto entries = ListAdvanceSearchShortcuts(m_db, m_cmdType);
    wxArrayString names;
    for (const auto& entry : entries)
        names.Add(wxString(entry.name));
    m_list->SetStrings(names);
    // Rows and entries share the same order, so index i attaches the right id. The largest
    // position is kept for OnShortcutAdded: with stored positions 1, 2 and 5 the next query gets
    // 6, and with none it gets 1.
    for (size_t i = 0; i < entries.size(); ++i) {
        m_list->SetEntryData(static_cast<long>(i), entries[i].id);
        m_maxPosition = std::max(m_maxPosition, entries[i].position);
    }
    if (!entries.empty())
        m_list->SelectEntry(0);
    // Called directly so that the result does not depend on SelectEntry raising an event; a second
    // run merely loads the same record again.
    OnShortcutSelChanged();
}

void CAdvanceSearchOptionManageDlg::OnShortcutSelChanged()
{
    const long index = m_list->GetSelectedIndex();
    const long id = m_list->GetEntryData(index);
    // A row has no usable id until its record is inserted, so there is nothing to load for it.
    if (index < 0 || id <= 0) {
        m_selectedId = -1;
        return;
    }
    m_selectedId = static_cast<int>(id);
    AdvanceSearchShortcut shortcut;
    if (LoadAdvanceSearchShortcut(m_db, m_selectedId, shortcut))
        ShowShortcut(shortcut);
}

// Copies the whole record, including the id and the condition texts that no grid value holds, so
// that a later save writes them back intact. SetPropertyValue raises no change event, so showing a
// query does not save it.
void CAdvanceSearchOptionManageDlg::ShowShortcut(const AdvanceSearchShortcut& shortcut)
{
    m_current = shortcut;
    m_grid->SetPropertyValue(PropertyName(DescItem), wxString(shortcut.desc));
    m_grid->SetPropertyValue(PropertyName(SortFieldItem), shortcut.orderbyid);
    m_grid->SetPropertyValue(PropertyName(SortOrderItem), shortcut.seqencing);
    m_grid->SetPropertyValue(PropertyName(PageNoItem), shortcut.pageno);
    m_grid->SetPropertyValue(PropertyName(PageSizeItem), shortcut.pagesize);
    m_grid->SetPropertyValue(PropertyName(ShowItem), shortcut.is_show);
    UpdateCaption();
}

void CAdvanceSearchOptionManageDlg::UpdateCaption()
{
    if (m_current.id < 0)
        return;
    SetGridItemValueIfChanged(m_category, AdvanceSearchShortcutCaption(m_current));
    // Any state other than 1 is shown in red.
    SetGridItemTextColour(m_category, m_current.state == 1 ? *wxBLACK : wxColour(255, 0, 0));
}

void CAdvanceSearchOptionManageDlg::ToldFailure(const wchar_t* what)
{
    // The argument is the subject of the sentence, so it must read on into "没有保存到数据库".
    m_message(wxString::Format(L"%s没有保存到数据库，现在显示的是已保存的内容", what), L"提示",
              wxOK | wxICON_ERROR);
}

// Expects the edit to be in m_current already. On failure the stored record replaces both
// m_current and the grid values, so the rejected edit does not slip into the next save.
void CAdvanceSearchOptionManageDlg::SaveCurrent()
{
    if (m_current.id < 0)
        return;
    if (!SaveAdvanceSearchShortcut(m_db, m_current)) {
        ToldFailure(L"自定义查询的修改");
        AdvanceSearchShortcut stored;
        if (LoadAdvanceSearchShortcut(m_db, m_current.id, stored))
            ShowShortcut(stored);
        return;
    }
    UpdateCaption();
}

void CAdvanceSearchOptionManageDlg::OnGridChanged(wxPropertyGridEvent& event)
{
    const wxString name = event.GetPropertyName();
    const wxVariant value = event.GetPropertyValue();
    // The condition item has no value to copy. Its editor is opened once the grid has finished
    // with the event, not from inside it.
    if (name == PropertyName(ConditionItem)) {
        CallAfter([this] { EditCondition(); });
        return;
    }
    // Enum properties deliver the number attached to the choice, so picking "隐藏" puts 0 into
    // is_show. Names that match none of these leave without a save.
    if (name == PropertyName(DescItem))
        m_current.desc = value.GetString().ToStdWstring();
    else if (name == PropertyName(ShowItem))
        m_current.is_show = static_cast<int>(value.GetLong());
    else if (name == PropertyName(SortFieldItem))
        m_current.orderbyid = static_cast<int>(value.GetLong());
    else if (name == PropertyName(SortOrderItem))
        m_current.seqencing = static_cast<int>(value.GetLong());
    else if (name == PropertyName(PageNoItem))
        m_current.pageno = static_cast<int>(value.GetLong());
    else if (name == PropertyName(PageSizeItem))
        m_current.pagesize = static_cast<int>(value.GetLong());
    else
        return;
    // The grid is updated by the event itself: a reload inside it would be undone.
    CallAfter([this] { SaveCurrent(); });
}

// Reached from both the item's button and OnGridChanged. The editor writes to local strings, so a
// cancel leaves m_current untouched; on success the XML and the SQL are replaced together and stay
// in step.
void CAdvanceSearchOptionManageDlg::EditCondition()
{
    if (m_current.id <= 0 || !m_editCondition)
        return;
    std::wstring xml, sql;
    if (!m_editCondition(this, m_cmdType, m_current.paramcontent, xml, sql))
        return;
    m_current.paramcontent = xml;
    m_current.conditionsql = sql;
    SaveCurrent();
}

void CAdvanceSearchOptionManageDlg::OnShortcutAdded(long index, const std::wstring& name)
{
    if (index < 0)
        return;
    // Raised before the insert and not lowered on failure; a gap in the positions does not disturb
    // their order.
    ++m_maxPosition;
    const int id = InsertAdvanceSearchShortcut(m_db, m_cmdType, name, m_maxPosition);
    if (id < 0) {
        ToldFailure(L"新的自定义查询");
        // Removes the row again, as it would otherwise stand for a query that has no record.
        m_list->GetListCtrl()->DeleteItem(index);
        return;
    }
    // The id must be attached before SelectEntry, since the selection handler reads it to find the
    // record.
    m_list->SetEntryData(index, id);
    m_list->SelectEntry(index);
    m_selectedId = id;
    ShowShortcut(NewAdvanceSearchShortcut(id, name));
}

void CAdvanceSearchOptionManageDlg::OnShortcutNameEdited(long index, const std::wstring& name)
{
    const long id = m_list->GetEntryData(index);
    if (index < 0 || id <= 0)
        return;
    if (!RenameAdvanceSearchShortcut(m_db, static_cast<int>(id), name)) {
        ToldFailure(L"自定义查询的名称");
        AdvanceSearchShortcut stored;
        if (LoadAdvanceSearchShortcut(m_db, static_cast<int>(id), stored))
            m_list->GetListCtrl()->SetItemText(index, wxString(stored.name));
        // The list already shows the new text, so the stored name has been put back before
        // leaving.
        return;
    }
    // The renamed row need not be the one in the grid. When it is, m_current needs the new name
    // too, because the caption is built from it.
    if (m_current.id == id) {
        m_current.name = name;
        UpdateCaption();
    }
}

void CAdvanceSearchOptionManageDlg::OnShortcutDeleting(long index)
{
    const long id = m_list->GetEntryData(index);
    // A row without a positive id has no record, so it needs no database call and no message.
    if (id > 0 && !DeleteAdvanceSearchShortcut(m_db, static_cast<int>(id)))
        ToldFailure(L"自定义查询的删除");
}
