/*
 * Builds the chooser's panel and carries a click through to its result. The panel reports clicks
 * to OnPanelMessage, which defers them to OnManagerLink or OnOk. FillList replaces m_rows and the
 * drop-down entries together, so a position in one is the same position in the other; SelectedRow
 * depends on that. Subclasses decide which entry is selected after a fill and what is kept on OK.
 */
#include "printing/ui/SelectPrintTemplateDialogBase.h"

#include "common/WindowMessages.h"
#include "ui/EscapeCloses.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"

CSelectPrintTemplateDialogBase::CSelectPrintTemplateDialogBase(wxWindow* parent, CUserDB& db,
                                                               PrintTemplateTable table,
                                                               const Texts& texts)
    : CDTaskPanelDlgBase(parent, wxID_ANY, wxString(texts.title)), m_db(db), m_table(table),
      m_texts(texts)
{
    Bind(DAX_EVT_WINDOW_MESSAGE, &CSelectPrintTemplateDialogBase::OnPanelMessage, this);
    CloseOnEscape(*this);
}

void CSelectPrintTemplateDialogBase::OnInitDialog()
{
    // The seller has nothing to choose from: let them set a template up
    // first. This dialog is not shown yet, so the manager sits over ours.
    if (CountEnabledPrintTemplates(m_db, m_table) <= 0)
        RunManager(GetParent());

    SetSize(wxSize(kWidth, m_texts.height));
    // Wider is allowed, narrower and another height are not.
    SetSizeHints(wxSize(kWidth, m_texts.height), wxSize(-1, m_texts.height));
    CDTaskPanelDlgBase::OnInitDialog();
    SetTitle(wxString(m_texts.title));

    CDTaskPanel* panel = TaskPanel();
    // Sends the panel's item notifications to this window, where OnPanelMessage is bound; clicks
    // on the link and the button arrive by this route.
    panel->SetNotifyWindow(this);
    CDTaskPanelGroup* group = panel->AddGroup(wxString(m_texts.groupCaption));
    // A drawn drop-down list: the toolkit's own takes ~0.1 ms per entry to
    // fill, which seller tables of hundreds of templates would feel.
    m_list = new wxOwnerDrawnComboBox(panel, kListId, wxEmptyString, wxDefaultPosition,
                                      wxDefaultSize, 0, nullptr, wxCB_READONLY);
    m_list->SetPopupMaxHeight(80);
    m_list->SetFont(panel->GetFont());
    group->AddControlItem(m_list, kListId);
    // Needs m_list to exist. It runs before AddOwnItems, so a subclass's IndexAfterRefill cannot
    // count on its own items during this first fill.
    FillList();

    auto link = std::make_unique<CTaskPanelLinkItem>(kManagerLinkId, wxString(m_texts.linkText),
                                                     wxString(m_texts.linkTooltip));
    link->SetTextColor(wxColour(0, 0, 255));
    // The plain pointer is taken before the move, which leaves link empty; the group receives the
    // item.
    m_link = link.get();
    group->AddItem(std::move(link));
    AddOwnItems(*group);
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_ok = new CTaskPanelButtonItem;
    m_ok->Create(group, wxString(L"确定"), wxRect(10, 10, 110, 30), kOkId);
    panel->SetSize(GetClientSize());
    panel->Reposition();
    CentreOnParent();
}

void CSelectPrintTemplateDialogBase::FillList()
{
    std::vector<PrintTemplateChoiceRow> rows;
    LoadEnabledPrintTemplates(m_db, m_table, rows);
    // Must come before m_rows is replaced, since subclasses look up the old choice through
    // SelectedRow. If entry 2 was selected and the table gained a row in front, asking afterwards
    // would find the wrong template at position 2.
    const int index = IndexAfterRefill(rows);
    m_rows = std::move(rows);

    wxArrayString names;
    names.reserve(m_rows.size());
    for (const PrintTemplateChoiceRow& row : m_rows)
        names.push_back(wxString(row.name));
    m_list->Freeze();
    m_list->Set(names);
    m_list->SetSelection(index);
    m_list->Thaw();
}

// Gives null when the list is not built yet, nothing is selected or the position lies past the
// rows. The pointer goes into m_rows and is good only until the next FillList.
const PrintTemplateChoiceRow* CSelectPrintTemplateDialogBase::SelectedRow() const
{
    const int selection = m_list ? m_list->GetSelection() : wxNOT_FOUND;
    if (selection < 0 || static_cast<size_t>(selection) >= m_rows.size())
        return nullptr;
    return &m_rows[static_cast<size_t>(selection)];
}

void CSelectPrintTemplateDialogBase::RunManager(wxWindow* parent)
{
    if (m_manager)
        m_manager(parent);
    else
        RunOwnManager(parent);
}

void CSelectPrintTemplateDialogBase::OnManagerLink()
{
    // The manager has to run modally: the refill follows at once and reads the table as the
    // manager left it.
    RunManager(this);
    FillList();
}

void CSelectPrintTemplateDialogBase::OnOk()
{
    const PrintTemplateChoiceRow* row = SelectedRow();
    if (row == nullptr) {
        ShowDialogMessage(m_message, this, wxString(m_texts.nothingChosen), wxString(L"提示"),
                          wxOK);
        return;
    }
    // The id and the subclass's results are stored before the dialog ends, so the opener finds
    // them ready after wxID_OK.
    m_templateId = row->id;
    Accept(*row);
    EndModal(wxID_OK);
}

void CSelectPrintTemplateDialogBase::OnPanelMessage(CWindowMessageEvent& event)
{
    // Other messages, and panel notifications with another WParam, are skipped so that further
    // handlers can still get them.
    if (event.Message() != WindowMessage::TaskPanelNotify || event.WParam() != 1) {
        event.Skip();
        return;
    }
    event.SetResult(1);
    // The item is used only within this call; the deferred calls capture just the dialog, so they
    // do not depend on the item pointer later.
    const auto* item = reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
    if (item == nullptr)
        return;
    // The button notifies on mouse-down; the manager, the box or the end
    // waits until that press is over.
    if (item->GetID() == kManagerLinkId)
        CallAfter([this] { OnManagerLink(); });
    else if (item->GetID() == kOkId)
        CallAfter([this] { OnOk(); });
}
