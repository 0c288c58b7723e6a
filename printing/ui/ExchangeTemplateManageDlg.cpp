#include "printing/ui/ExchangeTemplateManageDlg.h"

#include "common/Folders.h"
#include "db/DatabaseGlobals.h"
#include "db/UserTradeDB.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "printing/ui/PrintTemplateDesignFrame.h"
#include "printing/ui/PrinterPropertyGridItem.h"
#include "printing/ui/TemplateManageItems.h"
#include "ui/DEditListBox.h"
#include "ui/XTPPropertyGridItemButton.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace {

using namespace ExchangeTemplateItem;

constexpr const wchar_t* kTitle = L"非淘系快递单模板管理";
constexpr const wchar_t* kDesignerTitle = L"传统面单打印模板配置";
constexpr int kDescriptionHeight = 72;

const std::pair<const wchar_t*, int> kPrintItemFlags[] = {
    {L"买家留言", 1},           {L"卖家备注", 4},           {L"卖家昵称", 0x80000},
    {L"商品-序号", 16},         {L"商品-货号", 32},         {L"商品-销售属性", 64},
    {L"商品-件数", 128},        {L"商品-标题", 512},        {L"旗标", 8},
    {L"订单自定义内容1", 2048}, {L"订单自定义内容2", 4096}, {L"订单自定义内容3", 8192},
};

} // namespace

CExchangeTemplateManageDlg::CExchangeTemplateManageDlg()
    : CExchangeTemplateManageDlg(nullptr, g_TradeDB)
{
}

CExchangeTemplateManageDlg::CExchangeTemplateManageDlg(wxWindow* parent, CUserDB& db)
    : CResizeDialog(parent, kDialogId, kTitle), m_db(db)
{
    m_shown.id = -1;
    Bind(wxEVT_CLOSE_WINDOW, &CExchangeTemplateManageDlg::OnClose, this);
}

CExchangeTemplateManageDlg::~CExchangeTemplateManageDlg() = default;

void CExchangeTemplateManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(kTitle);
    const wxSize size = ConvertDialogToPixels(wxSize(491, 433));
    SetClientSize(size);
    const int listWidth = size.GetWidth() / 3;

    m_list = new CDEditListBox(this, kListId, L"快递单模板:", wxDefaultPosition,
                               wxSize(listWidth, size.GetHeight()));
    m_list->SetNewItemText(L"快递单模板_");
    m_list->GetNewButton()->SetToolTip(L"添加快递单模板");
    m_list->GetDelButton()->SetToolTip(L"删除快递单模板");
    m_list->SetMessageFunction(
        [this](const wxString& message, const wxString& caption, long style) {
            return ShowDialogMessage(m_message, this, message, caption, style);
        });
    m_list->SetHandlers({
        [this](long index, const std::wstring& name) { OnAdded(index, name); },
        [this](long index, const std::wstring& name) { OnRenamed(index, name); },
        [this](long index) { OnDeleting(index); },
        [this] { OnDeleted(); },
        [this](long index) {
            const long id = m_list->GetEntryData(index);
            if (id > 0)
                OpenDesigner(static_cast<int>(id));
        },
    });
    m_list->GetListCtrl()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        event.Skip();
        CallAfter(&CExchangeTemplateManageDlg::ShowSelected);
    });

    auto* gridPanel = new wxPanel(this, wxID_ANY);
    m_toolBar = new wxToolBar(gridPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS | wxTB_FLAT);
    CExpressTemplagePropertyGrid::BuildToolBar(m_toolBar, &m_db);
    const wxSize gridSize(size.GetWidth() - listWidth, size.GetHeight());
    m_grid = new wxPropertyGridManager(gridPanel, kGridId, wxDefaultPosition, gridSize,
                                       wxPG_DEFAULT_STYLE);
    // The description box comes once the manager knows its width (as in
    // the e-waybill manager).
    m_grid->SendSizeEvent();
    m_grid->SetWindowStyleFlag(m_grid->GetWindowStyleFlag() | wxPG_DESCRIPTION);
    m_grid->SetDescBoxHeight(kDescriptionHeight);
    BuildItems();
    m_grid->GetGrid()->SetSplitterPosition(gridSize.GetWidth() / 4);
    m_grid->Bind(wxEVT_PG_CHANGED, &CExchangeTemplateManageDlg::OnItemChanged, this);
    auto* link = new wxButton(gridPanel, kDesignLinkId, L"设置模板打印内容", wxDefaultPosition,
                              wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    link->SetForegroundColour(*wxBLUE);
    link->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenDesigner(m_shown.id); });
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_toolBar, 0, wxEXPAND);
    column->Add(m_grid, 1, wxEXPAND);
    column->Add(link, 0, wxALL, 2);
    gridPanel->SetSizer(column);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 1, wxEXPAND);
    row->Add(gridPanel, 2, wxEXPAND);
    ContentSizer()->Add(row, 1, wxEXPAND);
    LoadList();
    Layout();
}

void CExchangeTemplateManageDlg::BuildItems()
{
    wxPropertyGrid* grid = m_grid->GetGrid();
    m_category = grid->Append(new wxPropertyCategory(L"当前快递单模板【空】", "caption"));
    const auto add = [&](wxPGProperty* parent, wxPGProperty* item, const wchar_t* help = nullptr) {
        grid->AppendIn(parent, item);
        if (help)
            grid->SetPropertyHelpString(item, help);
        return item;
    };
    grid->SetPropertyHelpString(
        AddNumberPairItem(grid, m_category, L"*纸张尺寸(毫米)", PaperSize, L"宽", L"高"),
        L"设置快递单打印纸张尺寸，单位毫米");
    auto* background =
        add(m_category, new wxFileProperty(L"背景图片", TemplateItemName(Background)),
            L"设置快递单配置模板的背景图，打印时不会打印背景图片");
    background->SetAttribute(wxPG_FILE_WILDCARD, L"jpg files (*.jpg)|*.jpg|All Files (*.*)|*.*");
    background->SetAttribute(wxPG_FILE_DIALOG_STYLE, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    background->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
    wxPGChoices printPicture;
    printPicture.Add(L"打印", 1);
    printPicture.Add(L"不打印", 0);
    add(m_category,
        new wxEnumProperty(L"打印背景图片", TemplateItemName(PrintBackground), printPicture, 1),
        L"控制背景图片是否打印在发货单上");
    add(m_category, new CPrinterPropertyGridItem(L"*打印机", TemplateItemName(Printer)));
    grid->SetPropertyHelpString(
        AddNumberPairItem(grid, m_category, L"打印偏移", Offset, L"X", L"Y"),
        L"设置快递单打印文字偏移位置，左上角为原点，正数表示向右或向下移动"
        L"，负数表示向左或向上移动");
    auto* design =
        add(m_category,
            new CXTPPropertyGridItemButton(L"设置模板打印内容", TemplateItemName(DesignButton),
                                           [this] { OpenDesigner(m_shown.id); }),
            L"打开快递单模板配置窗口，设置打印内容");
    design->SetValue(wxString(L"设置模板打印内容"));
    grid->SetPropertyAttribute(design, wxPG_ATTR_HINT, L"设置模板打印内容");

    auto* sender = grid->Append(new wxPropertyCategory(L"发货人信息", "sender"));
    for (const auto& [id, caption] :
         std::initializer_list<std::pair<int, const wchar_t*>>{{SenderProvince, L"省份"},
                                                               {SenderCity, L"城市"},
                                                               {SenderDistrict, L"区"},
                                                               {SenderTown, L"街道"},
                                                               {SenderMobile, L"*手机号"},
                                                               {SenderName, L"*姓名"},
                                                               {SenderAddress, L"*地址"}})
        grid->AppendIn(sender, new wxStringProperty(caption, TemplateItemName(id)));

    auto* custom = grid->Append(new wxPropertyCategory(L"自定义打印项", "custom"));
    wxPGChoices flags;
    for (const auto& [label, bit] : kPrintItemFlags)
        flags.Add(label, bit);
    grid->AppendIn(custom,
                   new wxFlagsProperty(L"打印内容", TemplateItemName(PrintItems), flags, 212));
    grid->AppendIn(custom,
                   new wxStringProperty(L"打印项分隔符", TemplateItemName(Separator), L","));
}

wxPGProperty* CExchangeTemplateManageDlg::Item(int id) const
{
    return m_grid->GetGrid()->GetPropertyByName(TemplateItemName(id));
}

void CExchangeTemplateManageDlg::LoadList()
{
    std::vector<ExchangeTemplateListRow> rows;
    LoadExchangeTemplateList(m_db, rows);
    wxArrayString names;
    for (const ExchangeTemplateListRow& row : rows) {
        names.Add(row.name);
        m_highestPosition = std::max(m_highestPosition, row.position);
    }
    m_list->SetStrings(names);
    for (size_t i = 0; i < rows.size(); ++i)
        m_list->SetEntryData(static_cast<long>(i), rows[i].id);
    if (!rows.empty())
        m_list->SelectEntry(0);
    ShowSelected();
}

void CExchangeTemplateManageDlg::ShowSelected()
{
    const long index = m_list->GetSelectedIndex();
    // The list's blank entry for new templates names no template.
    if (index < 0 || index >= static_cast<long>(m_list->GetEntries().size())) {
        m_currentId = -1;
        return;
    }
    m_currentId = static_cast<int>(m_list->GetEntryData(index));
    _tag_ExchangePrintTemplate record;
    if (!LoadExchangePrintTemplate(m_db, m_currentId, record))
        return;
    m_shown = std::move(record);
    ShowRecord();
}

void CExchangeTemplateManageDlg::ShowRecord()
{
    const _tag_ExchangePrintTemplate& r = m_shown;
    Item(Printer)->SetValue(wxString(r.printer_name));
    Item(Background)->SetValue(wxString(r.picfilename));
    Item(PrintBackground)->SetValue(static_cast<long>(r.printpic ? 1 : 0));
    SetNumberPair(Item(PaperSize), r.page_width, r.page_height);
    SetNumberPair(Item(Offset), r.client_left, r.client_top);
    Item(SenderProvince)->SetValue(wxString(r.sender_provice));
    Item(SenderCity)->SetValue(wxString(r.sender_city));
    Item(SenderDistrict)->SetValue(wxString(r.sender_district));
    Item(SenderTown)->SetValue(wxString(r.sender_town));
    Item(SenderMobile)->SetValue(wxString(r.sender_mobile));
    Item(SenderName)->SetValue(wxString(r.sender_name));
    Item(SenderAddress)->SetValue(wxString(r.sender_address));
    Item(PrintItems)->SetValue(static_cast<long>(r.print_trade_keys));
    Item(Separator)->SetValue(wxString(r.print_splitchar));
    ShowCaption();
    m_grid->GetGrid()->Refresh();
}

void CExchangeTemplateManageDlg::ShowCaption()
{
    wxPropertyGrid* grid = m_grid->GetGrid();
    const bool complete = m_shown.state == 1;
    m_category->SetLabel(L"当前转换单模板【" + wxString(m_shown.name) + L"】" +
                         (complete ? L" 有效" : L" ***配置不完整***"));
    if (complete)
        grid->SetPropertyColoursToDefault(m_category, wxPG_DONT_RECURSE);
    else
        grid->SetPropertyTextColour(m_category, *wxRED, wxPG_DONT_RECURSE);
    grid->RefreshProperty(m_category);
}

bool CExchangeTemplateManageDlg::Report(const ExchangeTemplateWrite& write, const wchar_t* what)
{
    if (write.ok)
        return true;
    ShowDialogMessage(m_message, this, wxString(what) + L"：" + wxString(write.error), L"提示",
                      wxOK | wxICON_ERROR);
    return false;
}

void CExchangeTemplateManageDlg::SaveShown()
{
    // Edits with no template shown (or after its deletion) change no row.
    if (m_currentId < 0 || m_shown.id != m_currentId)
        return;
    Report(SaveExchangePrintTemplate(m_db, m_shown), L"保存模板失败");
    ShowCaption();
}

void CExchangeTemplateManageDlg::OnItemChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* item = event.GetProperty();
    const int id = CExpressTemplagePropertyGrid::ItemIdOf(item);
    if (!item)
        return;
    item = item->GetMainParent();
    _tag_ExchangePrintTemplate& r = m_shown;
    const std::wstring text = item->GetValueAsString().ToStdWstring();
    switch (id) {
    case PaperSize:
        r.page_width = NumberPairValue(item, 0);
        r.page_height = NumberPairValue(item, 1);
        break;
    case Offset:
        r.client_left = NumberPairValue(item, 0);
        r.client_top = NumberPairValue(item, 1);
        break;
    case Printer:
        r.printer_name = text;
        break;
    case Background:
        r.picfilename = text;
        break;
    case PrintBackground:
        r.printpic = static_cast<int>(item->GetValue().GetLong());
        break;
    case PrintItems:
        r.print_trade_keys = static_cast<int>(item->GetValue().GetLong());
        break;
    case Separator:
        r.print_splitchar = text;
        break;
    case SenderMobile:
        r.sender_mobile = text;
        break;
    case SenderName:
        r.sender_name = text;
        break;
    case SenderAddress:
        r.sender_address = text;
        break;
    case SenderCity:
        r.sender_city = text;
        break;
    case SenderDistrict:
        r.sender_district = text;
        break;
    case SenderProvince:
        r.sender_provice = text;
        break;
    case SenderTown:
        r.sender_town = text;
        break;
    default:
        return;
    }
    SaveShown();
}

void CExchangeTemplateManageDlg::OnAdded(long index, const std::wstring& name)
{
    if (name.empty())
        return;
    const ExchangeTemplateWrite insert = InsertExchangeTemplate(m_db, name, m_highestPosition + 1);
    if (!Report(insert, L"添加模板失败")) {
        // No entry without a row: the template shown before stays selected.
        m_list->GetListCtrl()->DeleteItem(index);
        for (long i = 0; i < static_cast<long>(m_list->GetEntries().size()); ++i)
            if (m_list->GetEntryData(i) == m_shown.id)
                m_list->SelectEntry(i);
        ShowSelected();
        return;
    }
    ++m_highestPosition;
    m_list->SetEntryData(index, insert.value);
    m_list->SelectEntry(index);
    m_currentId = insert.value;
    if (LoadExchangePrintTemplate(m_db, insert.value, m_shown))
        ShowRecord();
}

void CExchangeTemplateManageDlg::OnRenamed(long index, const std::wstring& name)
{
    const int id = static_cast<int>(m_list->GetEntryData(index));
    if (id <= 0)
        return;
    if (name.empty() || !Report(RenameExchangeTemplate(m_db, id, name), L"修改模板名称失败")) {
        // The list shows what the row holds.
        _tag_ExchangePrintTemplate stored;
        if (LoadExchangePrintTemplate(m_db, id, stored))
            m_list->GetListCtrl()->SetItemText(index, stored.name);
        return;
    }
    if (id == m_shown.id) {
        m_shown.name = name;
        ShowCaption();
    }
}

void CExchangeTemplateManageDlg::OnDeleting(long index)
{
    const int id = static_cast<int>(m_list->GetEntryData(index));
    m_deleteFailed = !Report(DeleteExchangeTemplate(m_db, id), L"删除模板失败");
    if (!m_deleteFailed)
        SetAsideExchangeTemplateElements(
            m_programFolder.empty() ? GetModuleDirectory() : m_programFolder, id);
}

void CExchangeTemplateManageDlg::OnDeleted()
{
    if (m_deleteFailed) {
        m_deleteFailed = false;
        LoadList(); // the row is still there: so is its entry
        return;
    }
    ShowSelected();
}

void CExchangeTemplateManageDlg::OnClose(wxCloseEvent& event)
{
    // The designers go with the dialog: each asks about its changes first,
    // and one whose save failed keeps the dialog open.
    if (!CloseOwnedDesigners(*this, event.CanVeto())) {
        event.Veto();
        return;
    }
    event.Skip();
}

CExchangePrintTemplateDesignFrame* CExchangeTemplateManageDlg::OpenDesigner(int id)
{
    _tag_ExchangePrintTemplate record;
    if (id <= 0 || !LoadExchangePrintTemplate(m_db, id, record)) {
        ShowDialogMessage(m_message, this, L"没有找到该快递单模板，请先选择或添加模板", L"提示",
                          wxOK | wxICON_INFORMATION);
        return nullptr;
    }
    auto* frame = new CExchangePrintTemplateDesignFrame(this, kDesignerTitle);
    frame->SetMessageFunction(m_message);
    if (!m_programFolder.empty())
        frame->SetProgramFolder(m_programFolder);
    PlaceAndShowDesigner(*frame);
    frame->LoadTemplate(ExchangeTemplateElementsName(id), record.page_width, record.page_height,
                        record.picfilename);
    return frame;
}
