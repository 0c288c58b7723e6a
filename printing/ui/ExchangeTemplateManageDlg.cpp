/*
 * Keeps one in-memory record, m_shown, between a template's database row and the property grid.
 * ShowTemplate loads a row into it and ShowRecord copies its fields to the items. In the other
 * direction, OnItemChanged copies the edited item's value back and SaveShown hands the whole
 * record to the database. Items are tied to fields only through the ids in ExchangeTemplateItem,
 * so an item needs its id in BuildItems, ShowRecord and OnItemChanged alike. List changes (insert,
 * rename, delete) bypass the record and return their result as a TemplateWrite.
 */
#include "printing/ui/ExchangeTemplateManageDlg.h"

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

// Labels of the check list and the bits they set in print_trade_keys. The array order is only the
// display order, but the bits are what the rows store, so a changed number would give masks
// already stored another meaning.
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
    : CPrintTemplateManageDlg(parent, db, kTitle)
{
    // -1 stands for "no template shown". It can equal a CurrentId() of -1, which is why SaveShown
    // tests for a negative id before it compares the two.
    m_shown.id = -1;
}

CExchangeTemplateManageDlg::~CExchangeTemplateManageDlg() = default;

void CExchangeTemplateManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(kTitle);
    CreateControls({L"快递单模板:", L"快递单模板_", L"添加快递单模板", L"删除快递单模板",
                    L"当前快递单模板【空】", L"当前转换单模板"},
                   wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE, true);
}

// Each item is named through TemplateItemName(id), and OnItemChanged gets the id back from that
// name through ItemIdOf. An item whose name does not parse as a number comes back as 0, falls into
// the default case and is not saved; the category names "sender" and "custom" are of that kind.
void CExchangeTemplateManageDlg::BuildItems(wxPropertyGrid* grid, wxPGProperty* category)
{
    const auto add = [&](wxPGProperty* parent, wxPGProperty* item, const wchar_t* help = nullptr) {
        grid->AppendIn(parent, item);
        if (help)
            grid->SetPropertyHelpString(item, help);
        return item;
    };
    grid->SetPropertyHelpString(
        AddNumberPairItem(grid, category, L"*纸张尺寸(毫米)", PaperSize, L"宽", L"高"),
        L"设置快递单打印纸张尺寸，单位毫米");
    AddBackgroundItems(grid, category, Background,
                       L"设置快递单配置模板的背景图，打印时不会打印背景图片", PrintBackground,
                       L"控制背景图片是否打印在发货单上");
    add(category, new CPrinterPropertyGridItem(L"*打印机", TemplateItemName(Printer)));
    grid->SetPropertyHelpString(AddNumberPairItem(grid, category, L"打印偏移", Offset, L"X", L"Y"),
                                L"设置快递单打印文字偏移位置，左上角为原点，正数表示向右或向下移动"
                                L"，负数表示向左或向上移动");
    // The handler reads m_shown.id when the button is clicked, not when the item is built, so it
    // follows the selection. With nothing shown it passes -1, which OpenDesigner answers with a
    // message.
    auto* design =
        add(category,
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
    // The starting mask 212 is 128 + 64 + 16 + 4: 商品-件数, 商品-销售属性, 商品-序号 and 卖家备注 are ticked.
    // ShowRecord replaces it with the mask of the loaded row, so it only shows while no template
    // is loaded.
    grid->AppendIn(custom,
                   new wxFlagsProperty(L"打印内容", TemplateItemName(PrintItems), flags, 212));
    grid->AppendIn(custom,
                   new wxStringProperty(L"打印项分隔符", TemplateItemName(Separator), L","));
}

bool CExchangeTemplateManageDlg::LoadTemplateList(std::vector<TemplateListRow>& rows)
{
    return LoadExchangeTemplateList(m_db, rows);
}

// Loads into a local record first, so a failed load leaves m_shown and the grid with the template
// they had.
bool CExchangeTemplateManageDlg::ShowTemplate(int id)
{
    _tag_ExchangePrintTemplate record;
    if (!LoadExchangePrintTemplate(m_db, id, record))
        return false;
    m_shown = std::move(record);
    ShowRecord();
    return true;
}

// Reads the row again instead of using m_shown, because the id need not be that of the shown
// template. On failure the caller's name is left unchanged.
bool CExchangeTemplateManageDlg::StoredName(int id, std::wstring& name)
{
    _tag_ExchangePrintTemplate stored;
    if (!LoadExchangePrintTemplate(m_db, id, stored))
        return false;
    name = stored.name;
    return true;
}

// Setting values from code raises no wxEVT_PG_CHANGED, so filling the grid does not run
// OnItemChanged and writes nothing back.
void CExchangeTemplateManageDlg::ShowRecord()
{
    const _tag_ExchangePrintTemplate& r = m_shown;
    Item(Printer)->SetValue(wxString(r.printer_name));
    Item(Background)->SetValue(wxString(r.picfilename));
    // Any nonzero printpic is displayed as 1. The record itself keeps its number until this item
    // is edited.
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
    ShowCaption(r.name, r.state == 1);
    Grid()->GetGrid()->Refresh();
}

void CExchangeTemplateManageDlg::SaveShown()
{
    // Edits with no template shown (or after its deletion) change no row.
    if (CurrentId() < 0 || m_shown.id != CurrentId())
        return;
    // The whole record is passed, not only the edited field. When the write fails, the edit stays
    // in m_shown and in the grid, so the next edit of the same template submits it again.
    Report(SaveExchangePrintTemplate(m_db, m_shown), L"保存模板失败");
    ShowCaption(m_shown.name, m_shown.state == 1);
}

void CExchangeTemplateManageDlg::OnItemChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* item = event.GetProperty();
    const int id = CExpressTemplagePropertyGrid::ItemIdOf(item);
    if (!item)
        return;
    // For an item with children the event may name a child, while the complete value belongs to
    // the top item. Ticking 商品-货号 (32) on a mask of 212, for example, must store 244 from the
    // parent, not the state of one check box.
    item = item->GetMainParent();
    _tag_ExchangePrintTemplate& r = m_shown;
    const std::wstring text = item->GetValueAsString().ToStdWstring();
    switch (id) {
    case PaperSize:
        // Index 0 is the first number of the pair and 1 the second, in the order BuildItems names
        // them and ShowRecord fills them: width then height, and X then Y for the offset.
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
    // Items without a field in the record, such as the design button, end here and cause no write.
    default:
        return;
    }
    SaveShown();
}

TemplateWrite CExchangeTemplateManageDlg::InsertTemplate(const std::wstring& name, int position)
{
    return InsertExchangeTemplate(m_db, name, position);
}

TemplateWrite CExchangeTemplateManageDlg::RenameTemplate(int id, const std::wstring& name)
{
    return RenameExchangeTemplate(m_db, id, name);
}

// The row goes first and the element file follows only on success. In the opposite order, a failed
// delete would leave a template in the list without its elements.
TemplateWrite CExchangeTemplateManageDlg::DeleteTemplate(int id)
{
    const TemplateWrite write = DeleteExchangeTemplate(m_db, id);
    if (write.ok)
        SetAsideExchangeTemplateElements(ProgramFolder(), id);
    return write;
}

// Updates only the copy in memory and the caption. If m_shown kept the old name, the next edit of
// any item would pass that name to the database again.
void CExchangeTemplateManageDlg::OnShownRenamed(const std::wstring& name)
{
    m_shown.name = name;
    ShowCaption(m_shown.name, m_shown.state == 1);
}

CExchangePrintTemplateDesignFrame* CExchangeTemplateManageDlg::OpenDesigner(int id)
{
    _tag_ExchangePrintTemplate record;
    // An id of 0 or below is refused before the database is asked. The row is read afresh because
    // the id may belong to a template other than the shown one, and the designer needs its paper
    // size and picture.
    if (id <= 0 || !LoadExchangePrintTemplate(m_db, id, record)) {
        ShowMessage(L"没有找到该快递单模板，请先选择或添加模板", wxOK | wxICON_INFORMATION);
        return nullptr;
    }
    // The frame is created with this dialog as its parent, and wxWidgets deletes it when it is
    // closed. Callers must not delete the returned pointer or keep it beyond the window's life.
    auto* frame = new CExchangePrintTemplateDesignFrame(this, kDesignerTitle);
    frame->SetMessageFunction(Message());
    // LoadTemplate receives the name of the element set without a folder, so the folder is given
    // to the frame beforehand.
    frame->SetProgramFolder(ProgramFolder());
    PlaceAndShowDesigner(*frame);
    frame->LoadTemplate(ExchangeTemplateElementsName(id), record.page_width, record.page_height,
                        record.picfilename);
    return frame;
}
