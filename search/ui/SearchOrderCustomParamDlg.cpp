/*
 * Edits a tree of search conditions and turns it into a stored XML text and, for contexts 1 and 3,
 * an SQL condition. m_rows holds the conditions; the tree on the left is a view that Populate
 * rebuilds, and the panel on the right holds editors for the one row in m_editedRow. ShowEditors
 * creates these editors and CommitEditors copies their contents back, which has to happen before
 * m_editedRow changes or the rows are collected. Saving and testing both start from
 * m_rows.Collect, and EditCustomCondition wraps the dialog for callers who just want the two
 * texts.
 */
#include "search/ui/SearchOrderCustomParamDlg.h"

#include "common/AppUserList.h"
#include "common/Log.h"
#include "common/TimeTexts.h"
#include "db/DatabaseGlobals.h"
#include "db/QueryHtml.h"
#include "search/ConditionFieldCatalogue.h"
#include "search/ConditionItemsXml.h"
#include "search/ConditionSql.h"
#include "search/ConditionTestStatement.h"
#include "ui/html/HtmlFrame.h"

#include <cstdint>
#include <unordered_map>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/editlbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/valtext.h>

namespace {

// These words are for display; a row stores kJoinerAnd or kJoinerOr. In the joiner list, position
// 0 is the first word and position 1 the second.
constexpr wchar_t kAnd[] = L"与";
constexpr wchar_t kOr[] = L"或";

// Links a tree item to its condition. The tree deletes this object together with the item, but the
// row it points to is not owned here and is left alone.
class RowItemData : public wxTreeItemData {
public:
    explicit RowItemData(ConditionRow* row) : m_row(row) {}
    ConditionRow* Row() const { return m_row; }

private:
    ConditionRow* m_row;
};

// Joins values with commas for display, without quoting. Empty values at the front leave no comma,
// while later ones do: "a", "", "b" gives "a,,b".
std::wstring JoinValues(const std::vector<std::wstring>& values)
{
    std::wstring joined;
    for (const std::wstring& value : values) {
        if (!joined.empty())
            joined += L',';
        joined += value;
    }
    return joined;
}

/// The text of a row in the tree: joiner, field, relation word, values.
std::wstring RowLabel(const ConditionRow& row)
{
    std::wstring label = row.joiner == kJoinerAnd ? kAnd : row.joiner == kJoinerOr ? kOr : L"";
    if (!label.empty())
        label += L"  ";
    // A row without a caption shows its field number in brackets instead, such as (12).
    label += row.caption.empty() ? L"(" + std::to_wstring(row.fieldid) + L")" : row.caption;
    // A bracket has no relation or values to show, so its label ends here.
    if (row.IsBracketStart() || row.IsBracketEnd())
        return label;
    label += L"  " + row.relationWord + L"  ";
    if (row.kind == kConditionCheckList) {
        std::vector<std::wstring> checked;
        for (size_t i = 0; i < row.choices.size(); ++i) {
            // The tick list may be shorter than the list of choices; a choice without an entry
            // counts as unticked.
            if (i < row.checked.size() && row.checked[i])
                checked.push_back(row.choices[i]);
        }
        label += JoinValues(checked);
    } else {
        label += JoinValues(row.values);
    }
    return label;
}

void ShowTestPage(wxWindow* owner, const std::wstring& html)
{
    auto* frame = new CHtmlFrame;
    if (!frame->Create(owner, L"查看html内容", wxDefaultPosition, wxSize(1080, 680))) {
        LogError("condition test: the page window cannot be created");
        return;
    }
    frame->GetBrowse()->LoadHtmlText(html);
    frame->Centre();
    frame->Show();
}

// The default source of the test's database. It returns the program's global object, which the
// caller must not delete, or null when the database cannot be opened.
CSQLite3DBEx* ProgramTradeDatabase()
{
    return EnsureTradeDBOpen() ? &g_TradeDB : nullptr;
}

} // namespace

// Takes over the shop names for the rows. Message box, test page and database are reached through
// function members, which start out with the defaults given here.
CSearchOrderCustomParamDlg::CSearchOrderCustomParamDlg(int context, wxWindow* parent,
                                                       std::vector<std::wstring> shopNicks)
    : CResizeDialog(parent, wxID_ANY, L"查询条件配置窗口"), m_context(context),
      m_rows(std::move(shopNicks)),
      m_message([this](const wxString& message, const wxString& caption, long style) {
          return wxMessageBox(message, caption, style, this);
      }),
      m_showPage(ShowTestPage), m_database(ProgramTradeDatabase)
{
    SetMaximizeBox(true);
}

// Builds the window and then loads the stored condition. m_xmlText is read just this once, so it
// has to be set before the dialog is initialised.
void CSearchOrderCustomParamDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, kCaptionId, L"选择条件项:"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             5);
    m_chooser = new wxChoice(this, kChooserId, wxDefaultPosition, wxSize(160, -1));
    // The field number travels with the entry as client data, so AddChosenRow does not depend on
    // the order of the list.
    for (const ConditionField& field : ConditionFieldCatalogue::Fields())
        m_chooser->Append(wxString(field.caption.data(), field.caption.size()),
                          reinterpret_cast<void*>(static_cast<intptr_t>(field.fieldid)));
    top->Add(m_chooser, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 5);
    auto* add = new wxButton(this, kAddId, L"添加条件项");
    top->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->AddStretchSpacer();
    auto* test = new wxButton(this, kTestId, L"测试查询条件");
    auto* save = new wxButton(this, kSaveId, L"保存查询条件");
    // Only these two contexts have an SQL form; SaveCondition and TestCondition make the same
    // check.
    test->Enable(m_context == 1 || m_context == 3);
    top->Add(test, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(save, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_grid =
        new wxTreeCtrl(this, kGridId, wxDefaultPosition, wxSize(520, 400),
                       wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_FULL_ROW_HIGHLIGHT);
    middle->Add(m_grid, 3, wxEXPAND | wxLEFT | wxBOTTOM, 5);
    // Stays in place while its children are replaced each time another row is edited.
    m_editorPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(320, 400));
    middle->Add(m_editorPanel, 2, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    ContentSizer()->Add(top, 0, wxEXPAND);
    ContentSizer()->Add(middle, 1, wxEXPAND);
    SetMinSize(wxSize(820, 480));
    SetSize(wxSize(1000, 620));

    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddChosenRow(); });
    test->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TestCondition(); });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveCondition(); });
    m_grid->Bind(wxEVT_TREE_SEL_CHANGED, &CSearchOrderCustomParamDlg::OnSelChanged, this);

    // An unreadable stored text opens the editor empty.
    if (!m_xmlText.empty())
        m_rows.Load(ReadConditionItems(m_xmlText));
    Populate();
    ShowEditors(nullptr);
    Layout();
}

int CSearchOrderCustomParamDlg::Message(const wxString& text, long style)
{
    return m_message(text, L"提示", style);
}

// Rebuilds the whole tree from m_rows and selects the edited row again. The rows have to come
// parent first: a child looks its parent up among the items already made, and at() throws if it is
// not there.
void CSearchOrderCustomParamDlg::Populate()
{
    // Emptying the tree and selecting an item can raise selection events. Without this flag they
    // would commit and rebuild the editors in the middle of the refill.
    m_populating = true;
    m_grid->DeleteAllItems();
    const wxTreeItemId root = m_grid->AddRoot(L"");
    std::unordered_map<const ConditionRow*, wxTreeItemId> items;
    wxTreeItemId focused;
    for (ConditionRow* row : m_rows.RowsInOrder()) {
        const auto parent = row->parent ? items.at(row->parent) : root;
        const wxTreeItemId item =
            m_grid->AppendItem(parent, wxString(RowLabel(*row)), -1, -1, new RowItemData(row));
        items.emplace(row, item);
        if (row == m_editedRow)
            focused = item;
    }
    m_grid->ExpandAll();
    if (focused.IsOk())
        m_grid->SelectItem(focused);
    m_populating = false;
}

void CSearchOrderCustomParamDlg::OnSelChanged(wxTreeEvent& event)
{
    // Callers of Populate show the matching editors themselves, since the events of a refill are
    // dropped here.
    if (m_populating)
        return;
    auto* data = event.GetItem().IsOk()
                     ? static_cast<RowItemData*>(m_grid->GetItemData(event.GetItem()))
                     : nullptr;
    // The editors still belong to the row being left. Changing m_editedRow first would write their
    // contents into the newly selected row.
    CommitEditors();
    // The label is derived from the row, so the item being left is given its text anew after the
    // commit.
    if (m_editedRow && event.GetOldItem().IsOk())
        m_grid->SetItemText(event.GetOldItem(), wxString(RowLabel(*m_editedRow)));
    m_editedRow = data ? data->Row() : nullptr;
    ShowEditors(m_editedRow);
}

// Makes the given row the edited one. The commit comes before Populate so that the rebuilt labels
// include the last edits.
void CSearchOrderCustomParamDlg::FocusRow(ConditionRow* row)
{
    CommitEditors();
    m_editedRow = row;
    Populate();
    ShowEditors(row);
}

// Replaces the editors with those that fit the row's kind. With no row, just a disabled delete
// button remains.
void CSearchOrderCustomParamDlg::ShowEditors(ConditionRow* row)
{
    m_editorPanel->DestroyChildren();
    // DestroyChildren has deleted these windows. CommitEditors takes a non-null pointer to mean
    // that the editor exists, so a stale one would be read after its deletion.
    m_joinerEditor = m_relationEditor = m_choiceEditor = nullptr;
    m_textEditor = nullptr;
    m_checkEditor = nullptr;
    m_listEditor = nullptr;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto addLabel = [&](const wchar_t* text) {
        sizer->Add(new wxStaticText(m_editorPanel, wxID_ANY, text), 0, wxTOP, 6);
    };
    // Every edit goes into the row at once, so the tree's text follows it.
    auto commitOnChange = [this](wxEvent&) {
        CommitEditors();
        if (m_editedRow && m_grid->GetSelection().IsOk())
            m_grid->SetItemText(m_grid->GetSelection(), wxString(RowLabel(*m_editedRow)));
    };
    if (row) {
        sizer->Add(new wxStaticText(m_editorPanel, wxID_ANY, wxString(row->caption)), 0, wxTOP, 2);
        // A row without a joiner gets no joiner editor, so CommitEditors leaves its joiner as it
        // is.
        if (row->joiner != kJoinerNone) {
            addLabel(L"与上一条件的关系:");
            m_joinerEditor = new wxChoice(m_editorPanel, wxID_ANY);
            m_joinerEditor->Append(kAnd);
            m_joinerEditor->Append(kOr);
            m_joinerEditor->SetSelection(row->joiner == kJoinerAnd ? 0 : 1);
            m_joinerEditor->Bind(wxEVT_CHOICE, commitOnChange);
            sizer->Add(m_joinerEditor, 0, wxEXPAND);
        }
        // Compares kinds as a range, so the kinds that have a relation must stay numbered in one
        // run from kConditionDigits to kConditionEditList.
        if (row->kind >= kConditionDigits && row->kind <= kConditionEditList) {
            addLabel(L"条件:");
            m_relationEditor = new wxChoice(m_editorPanel, wxID_ANY);
            for (std::wstring_view word : ConditionRelationLists::Of(row->relations).words)
                m_relationEditor->Append(wxString(word.data(), word.size()));
            // A relation word that the field's list lacks is added to it, so the row shows its own
            // word and not an empty selection.
            if (m_relationEditor->FindString(row->relationWord) == wxNOT_FOUND)
                m_relationEditor->Append(wxString(row->relationWord));
            m_relationEditor->SetStringSelection(row->relationWord);
            m_relationEditor->Bind(wxEVT_CHOICE, commitOnChange);
            sizer->Add(m_relationEditor, 0, wxEXPAND);
            addLabel(L"内容:");
        }
        const wxString first = row->values.empty() ? wxString() : wxString(row->values.front());
        switch (row->kind) {
        case kConditionDigits:
        case kConditionText:
            // The text is given to the constructor, before the event is bound, so creating the
            // editor does not count as an edit.
            m_textEditor = new wxTextCtrl(m_editorPanel, wxID_ANY, first);
            if (row->kind == kConditionDigits)
                m_textEditor->SetValidator(wxTextValidator(wxFILTER_DIGITS));
            m_textEditor->Bind(wxEVT_TEXT, commitOnChange);
            sizer->Add(m_textEditor, 0, wxEXPAND);
            break;
        case kConditionChoice:
            m_choiceEditor = new wxChoice(m_editorPanel, wxID_ANY);
            for (const std::wstring& choice : row->choices)
                m_choiceEditor->Append(wxString(choice));
            m_choiceEditor->SetStringSelection(first);
            m_choiceEditor->Bind(wxEVT_CHOICE, commitOnChange);
            sizer->Add(m_choiceEditor, 0, wxEXPAND);
            break;
        case kConditionCheckList:
            m_checkEditor = new wxCheckListBox(m_editorPanel, wxID_ANY);
            for (size_t i = 0; i < row->choices.size(); ++i) {
                m_checkEditor->Append(wxString(row->choices[i]));
                m_checkEditor->Check(static_cast<unsigned>(i),
                                     i < row->checked.size() && row->checked[i]);
            }
            m_checkEditor->Bind(wxEVT_CHECKLISTBOX, commitOnChange);
            sizer->Add(m_checkEditor, 1, wxEXPAND);
            break;
        case kConditionEditList: {
            m_listEditor =
                new wxEditableListBox(m_editorPanel, wxID_ANY, L"查询内容(多个内容之间或关系)");
            wxArrayString values;
            for (const std::wstring& value : row->values)
                values.Add(wxString(value));
            m_listEditor->SetStrings(values);
            // The event arrives while the label is still being edited. Skip lets the list box
            // finish its own handling, and the commit is put off until then; read at once, the
            // list could still give the old text.
            m_listEditor->GetListCtrl()->Bind(wxEVT_LIST_END_LABEL_EDIT,
                                              [this, commitOnChange](wxListEvent& event) {
                                                  event.Skip();
                                                  CallAfter([commitOnChange] {
                                                      // The shared handler expects an event but does not
                                                      // look at it, so an empty one will do.
                                                      wxCommandEvent unused;
                                                      commitOnChange(unused);
                                                  });
                                              });
            sizer->Add(m_listEditor, 1, wxEXPAND);
            break;
        }
        default:
            break;
        }
    }
    m_deleteButton = new wxButton(m_editorPanel, wxID_ANY, L"删除");
    // m_rows decides which rows may be deleted from here; without a row the button is disabled.
    m_deleteButton->Enable(row && m_rows.HasDeleteButton(*row));
    // The editors, this button among them, are rebuilt by the deletion.
    m_deleteButton->Bind(wxEVT_BUTTON,
                         [this](wxCommandEvent&) { CallAfter([this] { DeleteFocusedRow(); }); });
    sizer->Add(m_deleteButton, 0, wxTOP, 10);
    m_editorPanel->SetSizer(sizer);
    m_editorPanel->Layout();
}

// Copies the editors' contents into m_editedRow. Only editors that exist are read, so what the
// row's kind does not offer stays unchanged. Calling it again without new edits changes nothing,
// which lets each action start with it.
void CSearchOrderCustomParamDlg::CommitEditors()
{
    ConditionRow* row = m_editedRow;
    if (!row)
        return;
    if (m_joinerEditor)
        row->joiner = m_joinerEditor->GetSelection() == 0 ? kJoinerAnd : kJoinerOr;
    // With nothing selected the row keeps its earlier relation word.
    if (m_relationEditor && m_relationEditor->GetSelection() != wxNOT_FOUND)
        row->relationWord = m_relationEditor->GetStringSelection().ToStdWstring();
    // An emptied field leaves one empty value in the row, not an empty list.
    if (m_textEditor)
        row->values = {m_textEditor->GetValue().ToStdWstring()};
    if (m_choiceEditor)
        row->values = {m_choiceEditor->GetStringSelection().ToStdWstring()};
    if (m_checkEditor) {
        for (unsigned i = 0; i < m_checkEditor->GetCount() && i < row->checked.size(); ++i)
            row->checked[i] = m_checkEditor->IsChecked(i);
    }
    if (m_listEditor) {
        wxArrayString values;
        m_listEditor->GetStrings(values);
        // The list is taken over as a whole, so entries the user removed or reordered are followed
        // too.
        row->values.clear();
        for (const wxString& value : values)
            row->values.push_back(value.ToStdWstring());
    }
}

// Makes a row for the chosen field and hands it to m_rows, which may refuse a closing bracket.
// After a refusal the tree, the editors and the edited row stay as they were.
void CSearchOrderCustomParamDlg::AddChosenRow()
{
    const int chosen = m_chooser->GetSelection();
    if (chosen == wxNOT_FOUND) {
        Message(L"请选择要添加的条件项", wxOK);
        return;
    }
    const int fieldid =
        static_cast<int>(reinterpret_cast<intptr_t>(m_chooser->GetClientData(chosen)));
    std::unique_ptr<ConditionRow> row = m_rows.NewRow(fieldid);
    if (!row)
        return;
    // Taken before the move, because row is empty afterwards. The pointer is used only once the
    // row has been added.
    ConditionRow* added = row.get();
    CommitEditors();
    switch (m_rows.AddRow(std::move(row))) {
    case AddRowResult::NoOpenBracket:
        Message(L"没有找到匹配的子条件项括号", wxOK | wxICON_ERROR);
        return;
    case AddRowResult::EmptyBracket:
        Message(L"当前括号内没有子条件，不能添加括号结束", wxOK | wxICON_ERROR);
        return;
    case AddRowResult::Added:
        break;
    }
    // The earlier row's editors were committed above, so the new row can take over directly.
    // Populate then selects its item, and its editors are shown explicitly.
    m_editedRow = added;
    Populate();
    ShowEditors(added);
}

// Deletes the edited row. A closing bracket that still has rows after it is refused, and nothing
// but the pending edits has changed then.
void CSearchOrderCustomParamDlg::DeleteFocusedRow()
{
    ConditionRow* row = m_editedRow;
    if (!row)
        return;
    CommitEditors();
    if (m_rows.DeleteRow(row) == DeleteRowResult::RowsFollowBracketEnd) {
        Message(L"不能删除子条件项结束右括号，请先删除后面条件项，或者直接删除整个括号内子条件项",
                wxOK | wxICON_ERROR);
        return;
    }
    // The pointer no longer names a row in m_rows. It has to be cleared before anything commits
    // again, or CommitEditors would write through it.
    m_editedRow = nullptr;
    Populate();
    ShowEditors(nullptr);
}

// Turns the rows into the two result texts and closes with wxID_OK. The check for unstorable
// characters comes before either text is replaced, so a refused save keeps the earlier texts and
// leaves the dialog open for correction.
void CSearchOrderCustomParamDlg::SaveCondition()
{
    CommitEditors();
    const CustomConditionItems items = m_rows.Collect();
    // The stored text holds ANSI code page bytes: a value it cannot hold
    // would come back as "?" and search for something else.
    if (const auto outside = FindValueOutsideAnsiCodePage(items)) {
        Message(wxString::Format(L"条件内容【%s】含有不能保存的字符，请修改后再保存",
                                 wxString(*outside)),
                wxOK | wxICON_ERROR);
        return;
    }
    m_xmlText = WriteConditionItems(items);
    // Built from the same collected items as the XML, so the two texts agree. For contexts other
    // than 1 and 3 it is empty.
    m_sqlText =
        m_context == 1 || m_context == 3 ? BuildConditionSql(items, CurrentTime()) : std::wstring();
    // EndModal may be called only while a modal loop is running. A dialog shown in another way
    // gets the same return code and is hidden.
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

// Runs the condition as it stands in the editors, saved or not, and shows the rows found. The
// texts for the caller are not touched.
void CSearchOrderCustomParamDlg::TestCondition()
{
    if (m_context != 1 && m_context != 3)
        return;
    CommitEditors();
    const std::wstring statement =
        BuildConditionTestStatement(m_context, BuildConditionSql(m_rows.Collect(), CurrentTime()));
    CSQLite3DBEx* db = m_database ? m_database() : nullptr;
    if (!db) {
        LogError("condition test: the trade database cannot be opened");
        return;
    }
    std::wstring html;
    try {
        // The rendering is inside the try as well, so an exception while the rows are turned into
        // HTML also ends in the empty page.
        CppSQLite3Query query = db->ExecQueryWide(statement);
        html = RenderQueryHtml(query);
    } catch (...) {
        // The failed statement is in the log; the page shows no rows.
        html = L"<html><body></body></html>";
    }
    m_showPage(this, html);
}

// Shows the editor modally for the given text. The two results are written only after a save; on
// cancel it returns false and the caller's strings keep their contents.
bool EditCustomCondition(wxWindow* parent, int context, const std::wstring& xml,
                         std::wstring& newXml, std::wstring& newSql)
{
    CSearchOrderCustomParamDlg dialog(context, parent, ActiveTradeShopNicks());
    dialog.SetXmlText(xml);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    newXml = dialog.GetXmlText();
    newSql = dialog.GetSqlText();
    return true;
}
