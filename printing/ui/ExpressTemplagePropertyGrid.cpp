/*
 * Builds a panel with a tool bar, a property grid and two buttons, and copies the state of an
 * e-waybill template chain into the grid. Data flows one way here: ShowChain fills the items,
 * while edits leave as grid events for the owner to apply to the chain. Every item's name is its
 * id in decimal, which lets Item find it and ItemIdOf turn an event's property back into an id.
 * The account item's button and the refresh button both end in RequestRefresh, which calls the
 * handler the owner has set. The grid manager must exist before BuildItems runs, and the items
 * before ShowChain.
 */
#include "printing/ui/ExpressTemplagePropertyGrid.h"

#include "db/DatabaseGlobals.h"
#include "db/UserTradeDB.h"
#include "printing/ExpressTemplateChain.h"
#include "printing/ui/CaiNiaoPrinterPropertyGridItem.h"
#include "printing/ui/PrintCustomContentManageDlg.h"
#include "ui/GoodsFrame.h"

#include <memory>
#include <optional>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

namespace {

using namespace ExpressTemplateItem;

constexpr int kDescriptionHeight = 72;

// The account list with the in-place "刷新服务商信息" button.
class CAccountItem : public wxEnumProperty {
public:
    CAccountItem(const wxString& caption, const wxString& name, CExpressTemplagePropertyGrid& owner)
        : wxEnumProperty(caption, name), m_owner(owner)
    {
        // The plain choice editor of wxEnumProperty has no button; this one adds the button whose
        // click arrives in OnEvent.
        SetEditor(wxPGEditor_ChoiceAndButton);
    }
    bool OnEvent(wxPropertyGrid* grid, wxWindow* window, wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_BUTTON) {
            // With no account chosen there is nothing to refresh: the button
            // offers the accounts, as a click on the row does.
            auto* list = dynamic_cast<wxComboCtrl*>(grid->GetEditorControl());
            // The list opens after the click has been handled, not in the middle of it. The call
            // is queued on the list control itself, so it is dropped if the grid destroys that
            // editor first.
            if (IsValueUnspecified() && list)
                list->CallAfter([list] { list->Popup(); });
            else
                m_owner.RequestRefresh();
            // False tells the grid that the click changed no value, so no change is reported for
            // it.
            return false;
        }
        return wxEnumProperty::OnEvent(grid, window, event);
    }

private:
    // Not owned: this is the panel whose child grid holds and deletes the item.
    CExpressTemplagePropertyGrid& m_owner;
};

// The inverse of ItemIdOf: 16 becomes the name "16", which ItemIdOf parses back to 16.
wxString IdName(int id)
{
    return wxString::Format("%d", id);
}

// Replaces the list of a choice item and selects one entry. Each choice's value is its position in
// entries, so the value the owner reads after an edit is an index into the same vector of the
// chain. With three entries, chosen 2 selects the last and -1 leaves the item blank; a chosen
// index must be below entries.size().
template <typename Entries, typename Label>
void SetChoiceItem(wxPGProperty* item, const Entries& entries, int chosen, Label label)
{
    wxPGChoices choices;
    for (size_t i = 0; i < entries.size(); ++i)
        choices.Add(label(entries[i]), static_cast<int>(i));
    // The new list has to be in place before the selection, which is looked up in it.
    item->SetChoices(choices);
    if (chosen >= 0)
        item->SetChoiceSelection(chosen);
    else
        item->SetValueToUnspecified();
}

// The grid makes a row's editor on the click that selects the row and
// leaves its list closed: a seller who clicks a choice's value once would
// see no choice at all. A click on the value of a row with a list opens it.
void OpenChoicesOnValueClick(wxPropertyGridManager* manager)
{
    wxPropertyGrid* grid = manager->GetGrid();
    // Where the click being handled fell; the grid selects the row while it
    // handles the click.
    auto click = std::make_shared<std::optional<wxPoint>>();
    grid->Bind(wxEVT_LEFT_DOWN, [grid, click](wxMouseEvent& event) {
        // Without Skip the grid would not see the click and would select no row.
        event.Skip();
        *click = grid->CalcUnscrolledPosition(event.GetPosition());
        // Runs once the click and the selection it causes have been handled. A point left behind
        // would make a later selection by keyboard look like a click.
        grid->CallAfter([click] { click->reset(); });
    });
    // The grid's events go to its manager.
    manager->Bind(wxEVT_PG_SELECTED, [grid, click](wxPropertyGridEvent& event) {
        event.Skip();
        if (!*click)
            return; // chosen with the keyboard
        // HitTest expects unscrolled coordinates, which is why the click was stored converted;
        // with raw window coordinates a scrolled grid would report the wrong row.
        const wxPropertyGridHitTestResult hit = grid->HitTest(**click);
        // Column 0 is the label and 1 the value. A click on a label only selects the row.
        if (hit.GetProperty() != event.GetProperty() || hit.GetColumn() != 1)
            return;
        // The popup waits until the selection is finished and the row's editor exists. By then
        // another row may be selected, so the selection is compared again; the captured property
        // serves only for that comparison and is not dereferenced. An item without a list fails
        // the cast and stays as it is.
        grid->CallAfter([grid, property = event.GetProperty()] {
            auto* list = dynamic_cast<wxComboCtrl*>(grid->GetEditorControl());
            if (list && grid->GetSelection() == property && !list->IsPopupShown())
                list->Popup();
        });
    });
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. The numbers are the bits of print_trade_keys as stored, and the order is that of the check
// boxes. Bit 512 is labelled 商品-短标题 here but 商品-标题 in the exchange template dialog.
const std::vector<std::pair<const wchar_t*, int>>& CExpressTemplagePropertyGrid::PrintItemBits()
{
    static const std::vector<std::pair<const wchar_t*, int>> bits = {
        {L"买家留言", 1},           {L"卖家备注", 4},           {L"卖家昵称", 0x80000},
        {L"商品-序号", 16},         {L"商品-货号", 32},         {L"商品-销售属性", 64},
        {L"商品-件数", 128},        {L"商品-短标题", 512},      {L"旗标", 8},
        {L"订单自定义内容1", 2048}, {L"订单自定义内容2", 4096}, {L"订单自定义内容3", 8192},
    };
    return bits;
}

CExpressTemplagePropertyGrid::CExpressTemplagePropertyGrid(wxWindow* parent, wxWindowID id,
                                                           const wxSize& size, CUserDB* db)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size)
{
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS | wxTB_FLAT);
    BuildToolBar(m_toolBar, db);
    // The manager lays its parts out on its first size event, before it knows
    // its width: a description box it has by then is sized from a placeholder
    // width. The box comes once the width is known.
    m_manager = new wxPropertyGridManager(this, id, wxDefaultPosition, size, wxPG_DEFAULT_STYLE);
    m_manager->SendSizeEvent();
    m_manager->SetWindowStyleFlag(m_manager->GetWindowStyleFlag() | wxPG_DESCRIPTION);
    m_manager->SetDescBoxHeight(kDescriptionHeight);
    BuildItems();
    // Gives the label column a quarter of the width passed in: 150 pixels of 600. The caller has
    // to pass a real width, as the -1 of wxDefaultSize would give 0.
    m_manager->GetGrid()->SetSplitterPosition(size.GetWidth() / 4);
    OpenChoicesOnValueClick(m_manager);

    auto* refresh = new wxButton(this, RefreshVerb, L"[刷新当前帐号面单服务商信息]",
                                 wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    refresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RequestRefresh(); });
    // The test print has nothing to print and no peer to ask.
    auto* testPrint = new wxButton(this, TestPrintVerb, L"[测试打印电子面单]", wxDefaultPosition,
                                   wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    testPrint->Disable();
    auto* verbs = new wxBoxSizer(wxHORIZONTAL);
    verbs->Add(refresh, 0, wxALL, 2);
    verbs->Add(testPrint, 0, wxALL, 2);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_toolBar, 0, wxEXPAND);
    // Only the grid has a proportion, so it takes all the height left by the tool bar and the
    // buttons when the panel is resized.
    sizer->Add(m_manager, 1, wxEXPAND);
    sizer->Add(verbs, 0, wxEXPAND);
    SetSizer(sizer);
}

// Works on any tool bar it is given, not only this panel's. Existing tools are cleared, but each
// call binds further handlers to the bar, so it is meant to run once per bar.
void CExpressTemplagePropertyGrid::BuildToolBar(wxToolBar* bar, CUserDB* db)
{
    bar->Show();
    bar->ClearTools();
    bar->AddTool(TemplateGridTool::ShortTitles, L"商品短标题管理", wxNullBitmap);
    bar->AddTool(TemplateGridTool::PrintItemOrder, L"商品打印项排序配置", wxNullBitmap);
    // wxToolBar needs Realize after tools are added, or they may not appear.
    bar->Realize();
    bar->Bind(
        wxEVT_TOOL, [](wxCommandEvent&) { OpenGoodsWindow(); }, TemplateGridTool::ShortTitles);
    bar->Bind(
        wxEVT_TOOL,
        [bar, db](wxCommandEvent&) {
            // The handler keeps the db pointer, so a database passed in must live as long as the
            // bar. The fallback to g_TradeDB is chosen at each click.
            CPrintCustomContentManageDlg dialog(wxGetTopLevelParent(bar), db ? *db : g_TradeDB);
            dialog.DoModal();
        },
        TemplateGridTool::PrintItemOrder);
}

// Creates the items with empty lists and values; ShowChain supplies the content later. The
// category names are words, not numbers, so ItemIdOf returns 0 for them.
void CExpressTemplagePropertyGrid::BuildItems()
{
    wxPropertyGrid* grid = m_manager->GetGrid();
    m_category = grid->Append(new wxPropertyCategory(L"当前快递单模板【空】", "caption"));
    const auto add = [&](wxPGProperty* item, const wchar_t* help = nullptr) {
        grid->AppendIn(m_category, item);
        if (help)
            grid->SetPropertyHelpString(item, help);
        return item;
    };
    add(new CAccountItem(L"*面单账号", IdName(Account), *this),
        L"请选择电子面单绑定的账号，支持已登录账号和关联账号");
    add(new wxEnumProperty(L"*物流服务商", IdName(Provider)));
    add(new wxEnumProperty(L"*面单模板", IdName(CloudTemplate)));
    add(new wxEnumProperty(L"*服务网点", IdName(Branch)));
    // Read-only, as this text is derived from the chosen branch and is rewritten by ShowChain; the
    // address information below is treated alike.
    add(new wxLongStringProperty(L"网点信息", IdName(BranchInfo)))
        ->SetFlagRecursively(wxPG_PROP_READONLY, true);
    add(new wxEnumProperty(L"*网点发货地址", IdName(Address)));
    add(new wxLongStringProperty(L"地址信息", IdName(AddressInfo)))
        ->SetFlagRecursively(wxPG_PROP_READONLY, true);

    auto* sender = grid->Append(new wxPropertyCategory(L"发货人信息", "sender"));
    grid->AppendIn(sender, new wxStringProperty(L"*手机号", IdName(SenderMobile)));
    grid->AppendIn(sender, new wxStringProperty(L"电话", IdName(SenderPhone)));
    grid->AppendIn(sender, new wxStringProperty(L"*姓名", IdName(SenderName)));

    auto* printer = grid->Append(new wxPropertyCategory(L"打印机配置", "printer"));
    grid->AppendIn(printer, new CCaiNiaoPrinterPropertyGridItem(L"*打印机", IdName(Printer)));

    auto* custom = grid->Append(new wxPropertyCategory(L"自定义打印项", "custom"));
    wxPGChoices bits;
    for (const auto& [label, bit] : PrintItemBits())
        bits.Add(label, bit);
    grid->AppendIn(custom, new wxFlagsProperty(L"打印内容", IdName(PrintItems), bits, 0));
    // This overload finds the item by its name, so the item must already have been appended.
    grid->SetPropertyHelpString(IdName(PrintItems), L"商品没有配置短标题，则打印该商品标题内容");
    grid->AppendIn(custom, new wxStringProperty(L"打印项分隔符", IdName(Separator), L","));
    grid->SetPropertyHelpString(IdName(Separator), L"电子面单自定义打印区内内容分割符号的自定义");
}

// Null when no item carries the id. That includes RefreshVerb and TestPrintVerb, which are buttons
// and are found with Verb.
wxPGProperty* CExpressTemplagePropertyGrid::Item(int id) const
{
    return m_manager->GetGrid()->GetPropertyByName(IdName(id));
}

int CExpressTemplagePropertyGrid::ItemIdOf(wxPGProperty* property)
{
    if (property == nullptr)
        return 0;
    // Climbs from a child to its top item below the category. A check box of the print items thus
    // leads to the item named "64", and the result is 64.
    property = property->GetMainParent();
    long id = 0;
    return property->GetName().ToLong(&id) ? static_cast<int>(id) : 0;
}

void CExpressTemplagePropertyGrid::RequestRefresh()
{
    // Calling an empty std::function throws, so a request made before the owner has set a handler
    // does nothing.
    if (m_refresh)
        m_refresh();
}

// The caption is red until the chain is complete. Both colour calls exclude the children;
// otherwise the items below the category would turn red as well.
void CExpressTemplagePropertyGrid::ShowCaption(const CExpressTemplateChain& chain)
{
    wxPropertyGrid* grid = m_manager->GetGrid();
    m_category->SetLabel(chain.Caption());
    if (chain.Complete())
        grid->SetPropertyColoursToDefault(m_category, wxPG_DONT_RECURSE);
    else
        grid->SetPropertyTextColour(m_category, *wxRED, wxPG_DONT_RECURSE);
    grid->RefreshProperty(m_category);
}

// An index of -1 from the chain leaves that choice blank, so a link not yet resolved shows as
// unchosen. The chosen entries are positions in the chain's current vectors, so the grid must be
// filled again whenever those vectors change.
void CExpressTemplagePropertyGrid::ShowChain(const CExpressTemplateChain& chain)
{
    const _tag_ExpressPrintTemplate& record = chain.Record();
    SetChoiceItem(Item(Account), chain.Accounts(), chain.AccountIndex(),
                  [](const ExpressTemplateAccount& a) { return wxString(a.nick); });
    SetChoiceItem(Item(Provider), chain.Providers(), chain.ProviderIndex(),
                  [](const ExpressTemplateProvider& p) { return wxString(p.name); });
    SetChoiceItem(Item(CloudTemplate), chain.CloudTemplates(), chain.CloudTemplateIndex(),
                  [](const ExpressCloudTemplate& t) { return wxString(t.DisplayName()); });
    SetChoiceItem(Item(Branch), chain.Branches(), chain.BranchIndex(),
                  [](const WaybillBranchAccount& b) { return wxString(b.branch_name); });
    SetChoiceItem(Item(Address), chain.Addresses(), chain.AddressIndex(),
                  [](const AddressParts& a) { return wxString(a.detail); });
    Item(BranchInfo)->SetValue(wxString(chain.BranchInfo()));
    Item(AddressInfo)->SetValue(wxString(chain.AddressInfo()));
    Item(SenderMobile)->SetValue(wxString(record.sender_mobile));
    Item(SenderPhone)->SetValue(wxString(record.sender_phone));
    Item(SenderName)->SetValue(wxString(record.sender_name));
    Item(Printer)->SetValue(wxString(record.printer_name));
    // The flags item takes its mask as a long and ticks the boxes from it: 65 is 64 + 1, so
    // 商品-销售属性 and 买家留言 are ticked.
    Item(PrintItems)->SetValue(static_cast<long>(record.print_trade_keys));
    Item(Separator)->SetValue(wxString(record.print_splitchar));
    ShowCaption(chain);
    m_manager->GetGrid()->Refresh();
}
