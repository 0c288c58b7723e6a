/*
 * Three modal dialogs for the gift site: one binds the account's authorization string, one takes
 * the sender's name and phone, one lets the user choose an express line from the site's price
 * list. The first two build their forms in a task panel, whose clicks arrive as window messages
 * and are handled after the press; the third reacts to a check in its grid. Site calls run under a
 * progress dialog and use the client and database from GiftDialogServices. Each dialog closes with
 * wxID_OK only after its input or choice was accepted, and the sender and express dialogs then
 * hold the result in m_sender and m_express.
 */
#include "goods/ui/GiftBindDialogs.h"

#include "common/WindowMessages.h"
#include "db/DatabaseGlobals.h"
#include "goods/GiftExpressRecord.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "ui/DReportCtrl.h"
#include "ui/DTaskPanel.h"
#include "ui/EscapeCloses.h"
#include "ui/TaskPanelItems.h"
#include "ui/WindowCall.h"

#include <memory>
#include <wx/sizer.h>

namespace {

constexpr const wchar_t* kCaptionText = L"提示";
constexpr int kBindPanelTheme = 6;
constexpr int kEditHeight = 30;

/// The click notification of a task-panel item, or null for other messages.
const CDTaskPanelGroupItem* ClickedPanelItem(CWindowMessageEvent& event)
{
    // Other messages are skipped so that further handlers still get them.
    if (event.Message() != WindowMessage::TaskPanelNotify || event.WParam() != 1) {
        event.Skip();
        return nullptr;
    }
    event.SetResult(1);
    // The pointer travels in the message and belongs to the panel. Callers compare its id at once
    // and do not keep it for the deferred work.
    return reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
}

// True when there is a database to work with. Without an opener function the given database is
// taken to be open already; without a database the opener is not called at all.
bool OpenDatabase(const GiftDialogServices& services)
{
    return services.database != nullptr && (!services.openDatabase || services.openDatabase());
}

/// The price list's grid: the hidden express column groups the goods lines,
/// in the order the site lists them.
class CGiftExpressGrid : public CDReportCtrl {
public:
    CGiftExpressGrid()
    {
        SetRowNumberColumnOn(false);
        SetTickColumnOn(false);
        // The columns' widths add up to more than the window: fit them to it so
        // that the selection boxes on the right stay within reach.
        SetAutoColumnSizing(true);
    }

    // Numbers the columns upwards from "first", so the express column gets the first index;
    // GroupByExpress finds it by that. Sorting by header is off because the lines keep the site's
    // order.
    void CreateColumns(int first) override
    {
        const struct {
            const wchar_t* caption;
            int width;
        } columns[] = {{L"快递", 150}, {L"物品", 320}, {L"单价", 60}, {L"合计", 60}, {L"", 60}};
        int item = first;
        for (const auto& column : columns)
            AddColumn(std::make_unique<CDReportColumn>(item++, column.caption, column.width,
                                                       /*autoSize=*/true, -1,
                                                       /*sortable=*/false));
        UsePlainHeader();
    }

    // Call it after Create: the express column is used without a null check, so the columns must
    // exist by then. The column is hidden, locked and kept out of the field chooser, since its
    // value already shows as the group heading.
    void GroupByExpress()
    {
        CReportGridCore& core = GetCore();
        CDReportColumn* express = core.FindColumnByItem(GetFirstDataItemIndex());
        express->SetVisible(false);
        express->SetShownInFieldChooser(false);
        express->SetLocked(true);
        core.GroupOrder().assign(1, {express, true});
        // Compares by the position at which records were added, and a group counts as its first
        // record. If express A holds records 0 and 1 and express B holds 2, the groups compare as
        // 0 and 2, so A comes first whatever the names are.
        core.SetRowsComparison([](const CReportRow& a, const CReportRow& b) {
            const int left = (a.IsGroupRow() ? a.firstRecord : a.record)->m_recordIndex;
            const int right = (b.IsGroupRow() ? b.firstRecord : b.record)->m_recordIndex;
            return left < right ? -1 : left > right ? 1 : 0;
        });
        // The core was changed directly above, so the control has to be told.
        OnColumnsChanged();
    }
};

} // namespace

// Pointers to the program-wide client and database, plus the function that opens the latter on
// demand. The dialogs borrow them and delete nothing.
GiftDialogServices DefaultGiftDialogServices()
{
    return {&g_GiftSiteClient, &g_GiftDB, &EnsureGiftDBOpen};
}

// The account binding.

CGiftBindTokenDlg::CGiftBindTokenDlg(wxWindow* parent) : m_services(DefaultGiftDialogServices())
{
    Create(parent, kDialogId, wxString(L"输入授权字符串"), wxDefaultPosition,
           wxSize(kWidth, kHeight), wxDEFAULT_DIALOG_STYLE & ~wxRESIZE_BORDER);
    m_panel = new CDTaskPanel(this, kTaskPanelId);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(sizer);
    // The panel's clicks reach the dialog as window messages, so the handler is bound on the
    // dialog and not on the button.
    Bind(DAX_EVT_WINDOW_MESSAGE, &CGiftBindTokenDlg::OnPanelMessage, this);
    CloseOnEscape(*this);
}

// Fills the panel with the explanation, the edit and the button. A database that cannot be opened
// gives the same form as one without a stored string.
void CGiftBindTokenDlg::OnInitDialog()
{
    SetSize(wxSize(kWidth, kHeight));
    m_panel->SetTheme(kBindPanelTheme);
    const std::wstring stored =
        OpenDatabase(m_services) ? m_services.database->GetGiftAuthString() : std::wstring();

    CDTaskPanelGroup* group = m_panel->AddGroup(wxString(
        L"授权字符串可登陆礼品网，账号信息中查询。修改礼品网密码后需要重新绑定授权字符串"));
    // The stored string holds the account's secret: it is shown masked.
    m_edit = new CTaskPanelEditItem;
    // The style is fixed when the edit is made. With nothing stored, the user can read what is
    // typed; with a stored string the edit stays masked even if another one is typed over it.
    m_edit->Create(group, wxRect(0, 0, kWidth - 60, kEditHeight), kAuthEditId,
                   stored.empty() ? 0 : wxTE_PASSWORD);
    m_edit->ChangeValue(wxString(stored));
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_button = new CTaskPanelButtonItem;
    m_button->Create(group, wxString(L"绑定授权"), wxRect(10, 10, 110, 30), kBindButtonId);
    Layout();
    m_panel->Reposition();
    CentreOnParent();
}

void CGiftBindTokenDlg::OnPanelMessage(CWindowMessageEvent& event)
{
    const CDTaskPanelGroupItem* item = ClickedPanelItem(event);
    if (item != nullptr && item->GetID() == kBindButtonId)
        // The button notifies on mouse-down; the binding's windows open once
        // that press is over.
        CallAfter([this] { OnBind(); });
}

// The box goes through m_message, so a replaced message function receives the warnings too.
void CGiftBindTokenDlg::Warn(const wchar_t* text)
{
    ShowDialogMessage(m_message, this, wxString(text), wxString(kCaptionText),
                      wxOK | wxICON_WARNING);
}

// Checks the input, binds at the site, then stores the string, in that order, so a string the site
// refused does not reach the database. Each warning leaves the dialog open with the text still in
// the edit.
void CGiftBindTokenDlg::OnBind()
{
    const std::wstring text = m_edit->GetValue().ToStdWstring();
    if (text.empty()) {
        Warn(kGiftEnterAuthText);
        return;
    }
    GiftSiteClient& client = *m_services.client;
    int bound = 0;
    // The function holds text, client and bound by reference. They are declared before the
    // progress dialog and so are destroyed after it.
    CPlatformCallProgressDlg progress(this, wxString(L"正在绑定授权字符串"),
                                      [&](ManualResetEvent*) {
                                          // Only 1 counts as bound. The raw value is kept as well,
                                          // because the warning text below is chosen from it.
                                          bound = client.BindAuthString(text);
                                          return bound == 1 ? kApiOk : kApiError;
                                      });
    // A cancelled binding that failed says nothing more: the user asked for it.
    if (progress.ShowModal() != wxID_OK)
        return;
    // Null means that the binding succeeded; otherwise this is the text to show.
    if (const wchar_t* failure = GiftBindFailureText(bound)) {
        Warn(failure);
        return;
    }
    // Unstored, the binding would be gone at the next start: the dialog stays
    // for another try.
    if (OpenDatabase(m_services) && !StoreGiftAuthString(*m_services.database, text)) {
        Warn(kGiftAuthNotStoredText);
        return;
    }
    EndModal(wxID_OK);
}

// The sender.

CGiftBindSenderInfoDlg::CGiftBindSenderInfoDlg(wxWindow* parent, const SenderInfo& current)
    : CDTaskPanelDlgBase(parent, kDialogId, wxString(L"输入发件人信息")), m_sender(current)
{
    Bind(DAX_EVT_WINDOW_MESSAGE, &CGiftBindSenderInfoDlg::OnPanelMessage, this);
    CloseOnEscape(*this);
}

// Builds the form with the current sender filled in, so the user changes only what differs.
void CGiftBindSenderInfoDlg::OnInitDialog()
{
    SetSize(wxSize(kWidth, kHeight));
    // Wider is allowed, narrower and another height are not.
    SetSizeHints(wxSize(kWidth, kHeight), wxSize(-1, kHeight));
    // The base class goes first; its panel is asked for only after that.
    CDTaskPanelDlgBase::OnInitDialog();
    CDTaskPanel* panel = TaskPanel();
    // Makes the panel report clicks to this dialog, where OnPanelMessage is bound.
    panel->SetNotifyWindow(this);
    CDTaskPanelGroup* group = panel->AddGroup(wxString(L"绑定发件人信息"));
    // Adds a label and an edit below it and returns the edit, so that OnBind can read it later.
    // The order of the calls is the order on screen.
    const auto addEdit = [&](const wchar_t* label, int id, const std::wstring& value) {
        group->AddControlItem(new wxStaticText(panel, wxID_ANY, wxString(label)), 0);
        auto* edit = new CTaskPanelEditItem;
        edit->Create(group, wxRect(0, 0, kWidth - 60, kEditHeight), id, 0);
        edit->ChangeValue(wxString(value));
        return edit;
    };
    m_name = addEdit(L"发件人姓名：", kNameEditId, m_sender.sender_name);
    m_phone = addEdit(L"发件人电话：", kPhoneEditId, m_sender.sender_mobile);
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_button = new CTaskPanelButtonItem;
    m_button->Create(group, wxString(L"绑定发件人"), wxRect(10, 10, 110, 30), kBindButtonId);
    panel->SetSize(GetClientSize());
    panel->Reposition();
    CentreOnParent();
}

// As in the binding dialog, the work is put off until the press is over. Only "this" is captured,
// not the clicked item.
void CGiftBindSenderInfoDlg::OnPanelMessage(CWindowMessageEvent& event)
{
    const CDTaskPanelGroupItem* item = ClickedPanelItem(event);
    if (item != nullptr && item->GetID() == kBindButtonId)
        CallAfter([this] { OnBind(); });
}

// Takes the input over into m_sender. Nothing is sent or stored here.
void CGiftBindSenderInfoDlg::OnBind()
{
    const std::wstring name = m_name->GetValue().ToStdWstring();
    const std::wstring phone = m_phone->GetValue().ToStdWstring();
    // Gives the text of the complaint, or null when the input will do. On a complaint m_sender
    // keeps its old values and the dialog stays open.
    if (const wchar_t* missing = CheckGiftSenderInput(name, phone)) {
        ShowDialogMessage(m_message, this, wxString(missing), wxString(kCaptionText),
                          wxOK | wxICON_WARNING);
        return;
    }
    // The old sender is passed along as the base that the two entered values are put into.
    m_sender = WithGiftSenderInput(m_sender, name, phone);
    EndModal(wxID_OK);
}

// The express choice.

CGiftSelectExpressDlg::CGiftSelectExpressDlg(wxWindow* parent, const GiftExpressInfo& current)
    : CResizeDialog(parent, kDialogId, wxString(kDefaultTitle)), m_express(current),
      m_services(DefaultGiftDialogServices())
{
}

// Sets up an empty grid and leaves the price list to a later call.
void CGiftSelectExpressDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(wxString(m_title.empty() ? std::wstring(kDefaultTitle) : m_title));
    m_caption = new wxStaticText(this, kCaptionId, wxString(kDefaultTitle), wxDefaultPosition,
                                 wxSize(-1, 30));
    // Kept under its own type until GroupByExpress has run, which m_grid's type does not offer.
    auto* grid = new CGiftExpressGrid;
    grid->Create(wxRect(0, 0, kWidth - 15, kHeight - 80), this, kGridId);
    grid->GroupByExpress();
    // The grid's events go to this dialog, where the check event is bound below.
    grid->SetOwnerWindow(this);
    m_grid = grid;
    ContentSizer()->Add(m_caption, 0, wxEXPAND | wxLEFT | wxTOP | wxRIGHT, 5);
    ContentSizer()->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    ContentSizer()->AddSpacer(5);
    Bind(DAX_EVT_REPORT_CHECKED, &CGiftSelectExpressDlg::OnLineChecked, this);
    SetSize(wxSize(kWidth, kHeight));
    Layout();
    CentreOnParent();
    // Put off, so that the modal progress dialog does not open inside this dialog's own
    // initialization.
    CallAfter([this] { LoadPriceList(); });
}

// Fetches the price list once, shows it, then stores what came with it. The grid is filled before
// the database is touched, so the choice works without one.
void CGiftSelectExpressDlg::LoadPriceList()
{
    if (m_loaded)
        return;
    GiftSiteClient& client = *m_services.client;
    GiftExpressChoice choice;
    CPlatformCallProgressDlg progress(this, wxString(L"正在读取物流和物品价格"),
                                      [&](ManualResetEvent* cancel) {
                                          // The load is not given the cancel event. A cancel is
                                          // noticed when the load returns, and its result is then
                                          // reported as cancelled.
                                          choice = LoadGiftExpressChoice(client);
                                          return cancel->IsSet() ? kApiCancelled : kApiOk;
                                      });
    // A cancelled load shows nothing and stores nothing.
    if (progress.ShowModal() != wxID_OK)
        choice = {};
    // Set after a cancelled load too, so one dialog does not load twice.
    m_loaded = true;
    ShowChoice(choice);
    // An empty list stores nothing, so what the database already has is not touched by it.
    if (choice.listedEntries > 0 && OpenDatabase(m_services))
        StoreGiftDictionaries(*m_services.database, choice);
}

// Replaces the grid's content with one record per line and marks the line that matches the current
// express. Records are added in list order, which the grid's comparison depends on.
void CGiftSelectExpressDlg::ShowChoice(const GiftExpressChoice& choice)
{
    m_grid->ResetContent();
    for (size_t i = 0; i < choice.lines.size(); ++i) {
        const GiftExpressLine& line = choice.lines[i];
        auto record = std::make_unique<CGiftExpressRecord>(
            line, IsDefaultGiftExpressLine(line.info, m_express));
        // The key is the line's position counted from 1, so the third line has the key "3". It is
        // unique within the list, and ChooseLine finds the record by it.
        record->m_key = std::to_wstring(i + 1);
        m_grid->AddRecord(std::move(record));
    }
    m_grid->Populate();
}

// The event's string is the key of the checked record.
void CGiftSelectExpressDlg::OnLineChecked(wxCommandEvent& event)
{
    ChooseLine(event.GetString().ToStdWstring());
}

// Checking a line is already the confirmation: its data is copied to m_express and the dialog
// closes. An unknown key changes nothing and leaves the dialog open.
void CGiftSelectExpressDlg::ChooseLine(const std::wstring& key)
{
    for (const auto& record : m_grid->GetCore().GetRecords()) {
        if (record->m_key != key)
            continue;
        // The cast holds because ShowChoice puts only CGiftExpressRecord objects into this grid.
        // The data is copied, so it does not depend on the grid's records afterwards.
        m_express = static_cast<const CGiftExpressRecord&>(*record).m_info;
        EndModal(wxID_OK);
        return;
    }
}
