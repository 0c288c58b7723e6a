/*
 * Lets the user edit the e-waybill template rows through a list of names and a property grid.
 * Selecting an entry leads to ShowTemplate, which loads the record into m_chain and has the grid
 * draw it; an edited grid item goes back into m_chain, which is then drawn again. Additions,
 * renames, deletions and moves in the list all end in SyncListWithRows, which compares the list
 * with m_rows and writes the differences. Each stored entry carries its template id as item data,
 * and m_currentId is -1 while no template is shown.
 */
#include "printing/ui/ExpressTemplateManageDlg.h"

#include "common/Log.h"
#include "db/DatabaseGlobals.h"
#include "net/WaybillCalls.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "ui/DEditListBox.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

using namespace ExpressTemplateItem;

constexpr const wchar_t* kTitle = L"快递单模板管理";

} // namespace

CExpressTemplateManageDlg::CExpressTemplateManageDlg()
    : CExpressTemplateManageDlg(nullptr, g_TradeDB, LoggedInTemplateAccounts())
{
}

CExpressTemplateManageDlg::CExpressTemplateManageDlg(wxWindow* parent, CUserDB& db,
                                                     std::vector<ExpressTemplateAccount> accounts)
    : CResizeDialog(parent, kDialogId, kTitle), m_db(db), m_chain(db, std::move(accounts)),
      m_sync([](const std::wstring& nick) { return SyncWaybillSubscriptions(nick); })
{
}

CExpressTemplateManageDlg::~CExpressTemplateManageDlg() = default;

void CExpressTemplateManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(kTitle);
    const wxSize size = ConvertDialogToPixels(wxSize(491, 433));
    SetClientSize(size);
    const int listWidth = size.GetWidth() / 3;

    m_list = new CDEditListBox(this, kListId, L"快递面单模板:", wxDefaultPosition,
                               wxSize(listWidth, size.GetHeight()));
    m_list->SetNewItemText(L"我的快递面单模板_");
    m_list->GetNewButton()->SetToolTip(L"添加快递面单模板");
    m_list->GetDelButton()->SetToolTip(L"删除选择的快递面单模板");
    m_grid = new CExpressTemplagePropertyGrid(
        this, kGridId, wxSize(size.GetWidth() - listWidth, size.GetHeight()), &m_db);
    m_grid->Hide();
    m_grid->SetRefreshHandler([this] { Refresh(); });
    m_grid->Manager()->Bind(wxEVT_PG_CHANGED, &CExpressTemplateManageDlg::OnItemChanged, this);

    wxListCtrl* listCtrl = m_list->GetListCtrl();
    // Skip lets the list control handle the event itself, and CallAfter runs ShowSelected from the
    // event loop afterwards, when the selection is settled. The button handlers below follow the
    // same pattern, since SyncListWithRows must read the list as it stands after the click has
    // taken effect.
    listCtrl->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        event.Skip();
        CallAfter(&CExpressTemplateManageDlg::ShowSelected);
    });
    listCtrl->Bind(wxEVT_LIST_END_LABEL_EDIT, &CExpressTemplateManageDlg::OnLabelEdited, this);
    m_list->GetDelButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        event.Skip();
        CallAfter(&CExpressTemplateManageDlg::SyncListWithRows);
    });
    for (wxWindow* move : {static_cast<wxWindow*>(m_list->GetUpButton()),
                           static_cast<wxWindow*>(m_list->GetDownButton())})
        if (move)
            move->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
                event.Skip();
                CallAfter(&CExpressTemplateManageDlg::SyncListWithRows);
            });

    // The list takes a third of the width, the grid the rest.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 1, wxEXPAND);
    // The reserved space keeps the list at a third of the width while the grid is hidden; without
    // it the list would stretch over the whole row.
    row->Add(m_grid, 2, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    ContentSizer()->Add(row, 1, wxEXPAND);
    LoadList();
    Layout();
}

void CExpressTemplateManageDlg::LoadList()
{
    if (!LoadExpressTemplateList(m_db, m_rows))
        return;
    wxListCtrl* listCtrl = m_list->GetListCtrl();
    wxArrayString names;
    for (const ExpressTemplateListRow& row : m_rows) {
        names.Add(row.name);
        // New templates are stored at m_highestPosition + 1, so the maximum is taken over all rows
        // instead of trusting the last one. With no rows it stays 0 and the first new template
        // gets position 1.
        m_highestPosition = std::max(m_highestPosition, row.position);
    }
    m_list->SetStrings(names);
    // The entries were filled in the order of m_rows, so entry i belongs to row i at this point.
    // Later code must go by the id in the item data, because moves and deletions break that match.
    for (size_t i = 0; i < m_rows.size(); ++i)
        listCtrl->SetItemData(static_cast<long>(i), m_rows[i].id);
    if (!m_rows.empty()) {
        SelectItem(0);
        // Shown directly so that the grid is filled before the dialog's final Layout. The call
        // queued by the selection event then finds the id already current and returns.
        ShowSelected();
    }
}

long CExpressTemplateManageDlg::SelectedIndex() const
{
    return m_list->GetListCtrl()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CExpressTemplateManageDlg::SelectItem(long index)
{
    m_list->GetListCtrl()->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CExpressTemplateManageDlg::ShowSelected()
{
    const long index = SelectedIndex();
    // No selection counts as id 0, which the test below treats like an entry without a stored
    // template.
    const int id = index < 0 ? 0 : static_cast<int>(m_list->GetListCtrl()->GetItemData(index));
    if (id > 0)
        ShowTemplate(id);
    // The list's blank entry for new templates is no template: the grid keeps what it showed.
}

void CExpressTemplateManageDlg::ShowTemplate(int id)
{
    // The visibility test matters: a current template whose grid is hidden still has to be loaded
    // and drawn.
    if (id == m_currentId && m_grid->IsShown())
        return;
    _tag_ExpressPrintTemplate record;
    if (LoadExpressPrintTemplate(m_db, id, record) == 0) {
        LogError("e-waybill template %d could not be loaded", id);
        // With the id at -1, OnItemChanged and Refresh do nothing, so no edit can reach the chain
        // while it is empty.
        m_currentId = -1;
        m_chain.Clear();
        m_grid->Hide();
        return;
    }
    m_currentId = id;
    m_chain.Show(record);
    m_grid->ShowChain(m_chain);
    m_grid->Show();
    Layout();
}

void CExpressTemplateManageDlg::OnLabelEdited(wxListEvent& event)
{
    // The last entry is the blank one used for adding. An ordinary entry may not be left with an
    // empty or all-space name, but the blank one is exempt, since ending its edit without text
    // just means that nothing is added.
    const long blank = m_list->GetListCtrl()->GetItemCount() - 1;
    if (!event.IsEditCancelled() && event.GetIndex() != blank &&
        event.GetLabel().Strip(wxString::both).empty()) {
        event.Veto();
        return;
    }
    event.Skip();
    CallAfter(&CExpressTemplateManageDlg::SyncListWithRows);
}

// Works in three passes over the entries before the blank one: first ids are matched to moved
// names, then new entries are inserted and changed names stored, and last the rows no longer
// listed are deleted. The order matters, because a move not yet resolved would look like two
// renames. When nothing has changed, no pass writes anything, so running it once too often does no
// harm.
void CExpressTemplateManageDlg::SyncListWithRows()
{
    wxListCtrl* listCtrl = m_list->GetListCtrl();
    const auto rowOf = [this](int id) {
        return std::find_if(m_rows.begin(), m_rows.end(),
                            [id](const ExpressTemplateListRow& row) { return row.id == id; });
    };
    // The list's moves swap the texts only: the ids follow their names (the
    // list keeps names unique).
    long count = listCtrl->GetItemCount() - 1; // without the blank entry
    // Example: entries "A" (id 5) and "B" (id 9) are swapped, leaving "B" with 5 and "A" with 9.
    // At i = 0 the name "B" belongs to row 9, which entry 1 holds, so the two entries exchange ids
    // and both match m_rows again. A renamed entry matches no row name here and keeps its id,
    // which is how the next pass recognises the rename.
    for (long i = 0; i < count; ++i) {
        const std::wstring text = listCtrl->GetItemText(i).ToStdWstring();
        const auto named =
            std::find_if(m_rows.begin(), m_rows.end(),
                         [&](const ExpressTemplateListRow& r) { return r.name == text; });
        if (named != m_rows.end() && static_cast<int>(listCtrl->GetItemData(i)) != named->id)
            for (long j = 0; j < count; ++j)
                if (j != i && static_cast<int>(listCtrl->GetItemData(j)) == named->id) {
                    listCtrl->SetItemData(j, listCtrl->GetItemData(i));
                    listCtrl->SetItemData(i, named->id);
                }
    }

    std::vector<int> listed;
    int added = 0;
    long addedIndex = -1;
    for (long i = 0; i < count; ++i) {
        const std::wstring text = listCtrl->GetItemText(i).ToStdWstring();
        const int id = static_cast<int>(listCtrl->GetItemData(i));
        if (id <= 0) {
            const int newId = InsertExpressTemplate(m_db, text, m_highestPosition + 1);
            if (newId <= 0) {
                LogError("a new e-waybill template could not be stored");
                // The following entry slides into the freed place, so i steps back and count
                // shrinks; otherwise that entry would be passed over and the blank one taken for a
                // template.
                listCtrl->DeleteItem(i--);
                --count;
                continue;
            }
            ++m_highestPosition;
            listCtrl->SetItemData(i, newId);
            m_rows.push_back({newId, text, m_highestPosition});
            listed.push_back(newId);
            added = newId;
            // Stays valid to the end of the pass, as a later failed insert removes only entries
            // behind this one. With several new entries the last one is selected.
            addedIndex = i;
            continue;
        }
        listed.push_back(id);
        // Looked up afresh for each entry, because push_back above may have moved the rows and
        // made earlier iterators invalid.
        const auto row = rowOf(id);
        if (row == m_rows.end() || row->name == text)
            continue;
        // An empty name is refused before the database is asked. In both cases the entry gets its
        // stored name back, so the list and m_rows agree again.
        if (text.empty() || RenameExpressTemplate(m_db, id, text) < 0) {
            listCtrl->SetItemText(i, row->name);
            continue;
        }
        row->name = text;
        // The chain holds its own copy of the name, so a rename of the shown template is passed on
        // and only the caption is redrawn.
        if (id == m_currentId) {
            m_chain.SetName(text);
            m_grid->ShowCaption(m_chain);
        }
    }

    bool currentDeleted = false;
    // What is in m_rows but not in listed was deleted by the user. New rows were added to both
    // above, so they survive this pass.
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (std::find(listed.begin(), listed.end(), row->id) != listed.end()) {
            ++row;
            continue;
        }
        DeleteExpressTemplate(m_db, row->id);
        currentDeleted |= row->id == m_currentId;
        row = m_rows.erase(row);
    }
    // Runs after the loop so that the entry now selected is shown only once all rows are settled.
    if (currentDeleted) {
        m_currentId = -1;
        m_chain.Clear();
        m_grid->Hide();
        ShowSelected();
    }
    if (added > 0) {
        SelectItem(addedIndex);
        ShowTemplate(added);
    }
}

void CExpressTemplateManageDlg::OnItemChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* item = event.GetProperty();
    // The id is taken from the property that changed, before item is replaced by its top-level
    // parent; an edit of a sub-item is thus applied with the value of the whole item.
    const int id = CExpressTemplagePropertyGrid::ItemIdOf(item);
    item = item ? item->GetMainParent() : nullptr;
    if (item == nullptr || m_currentId < 0)
        return;
    const std::wstring text = item->GetValueAsString().ToStdWstring();
    switch (id) {
    // The choice items hand the chain an index into the choices the grid offers, so the grid must
    // match the chain's current lists. That is why ShowChain follows every accepted change.
    case Account:
        m_chain.ChooseAccount(item->GetChoiceSelection());
        break;
    case Provider:
        m_chain.ChooseProvider(item->GetChoiceSelection());
        break;
    case CloudTemplate:
        m_chain.ChooseCloudTemplate(item->GetChoiceSelection());
        break;
    case Branch:
        m_chain.ChooseBranch(item->GetChoiceSelection());
        break;
    case Address:
        m_chain.ChooseAddress(item->GetChoiceSelection());
        break;
    case Printer:
        m_chain.SetPrinterName(text);
        break;
    case PrintItems:
        m_chain.SetPrintTradeKeys(static_cast<int>(item->GetValue().GetLong()));
        break;
    case Separator:
        m_chain.SetSeparator(text);
        break;
    case SenderMobile:
        m_chain.SetSenderMobile(text);
        break;
    case SenderPhone:
        m_chain.SetSenderPhone(text);
        break;
    case SenderName:
        m_chain.SetSenderName(text);
        break;
    default:
        // An unknown item leaves the chain alone and needs no redraw.
        return;
    }
    // The items are refilled once the grid has finished with this change.
    CallAfter([this] { m_grid->ShowChain(m_chain); });
}

void CExpressTemplateManageDlg::Refresh()
{
    const std::wstring nick = m_chain.Record().seller_nick;
    if (m_currentId < 0 || nick.empty())
        return;
    // The worker gets its own copies of the function and the nick, so it touches no member of the
    // dialog while the UI thread shows the progress box.
    const ApiResult result = RunPlatformCallWithProgress(
        this, L"刷新服务商信息", [sync = m_sync, nick](ManualResetEvent*) { return sync(nick); });
    // A cancelled run is the user's own choice and gets no message.
    if (result != kApiOk && result != kApiCancelled)
        ShowDialogMessage(m_message, this, L"刷新面单服务商信息失败：" + g_WaybillErrorText.Get(),
                          L"提示", wxOK | wxICON_WARNING);
    // Done after a failure or a cancel too, so the grid shows whatever the database holds by now.
    m_chain.ReloadProviders();
    m_grid->ShowChain(m_chain);
}
