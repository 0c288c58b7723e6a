/*
 * Supplies the delivery-note part of the template window: the grid items, the database calls and
 * the designer. ShowTemplate loads a record into m_shown and ShowRecord copies it into the items;
 * an edit goes the other way, through OnItemChanged into m_shown and then to the database by
 * SaveShown. The list handling sits in the base class, which reaches this table through the
 * overrides. m_shown must belong to the template given by CurrentId, otherwise edits are not
 * stored.
 */
#include "printing/ui/InvoiceTemplateManageDlg.h"

#include "db/DatabaseGlobals.h"
#include "db/UserTradeDB.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "printing/ui/PrintTemplateDesignFrame.h"
#include "printing/ui/PrinterPropertyGridItem.h"
#include "printing/ui/TemplateManageItems.h"
#include "ui/DEditListBox.h"
#include "ui/XTPPropertyGridItemButton.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/sizer.h>

namespace {

using namespace InvoiceTemplateItem;

constexpr const wchar_t* kTitle = L"发货单模板管理";
constexpr const wchar_t* kDesignerTitle = L"发货单打印模板配置";

} // namespace

CInvoiceTemplateManageDlg::CInvoiceTemplateManageDlg(wxWindow* parent)
    : CInvoiceTemplateManageDlg(parent, g_TradeDB)
{
}

CInvoiceTemplateManageDlg::CInvoiceTemplateManageDlg(wxWindow* parent, CUserDB& db)
    : CPrintTemplateManageDlg(parent, db, kTitle)
{
    m_shown.id = -1;
}

CInvoiceTemplateManageDlg::~CInvoiceTemplateManageDlg() = default;

void CInvoiceTemplateManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(kTitle);
    // The order is the templates' positions: no move commands.
    CreateControls({L"发货单模板:", L"发货单模板_", L"添加发货单模板", L"删除选择的发货单模板",
                    L"当前发货单模板【空】", L"当前发货单模板"},
                   wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE | wxEL_NO_REORDER, false);
}

// Each item is named after its id from InvoiceTemplateItem; ShowRecord asks for items by these ids
// and OnItemChanged switches on them, so a new item needs an entry in all three places.
void CInvoiceTemplateManageDlg::BuildItems(wxPropertyGrid* grid, wxPGProperty* category)
{
    const auto add = [&](wxPGProperty* item, const wchar_t* help = nullptr) {
        grid->AppendIn(category, item);
        if (help)
            grid->SetPropertyHelpString(item, help);
        return item;
    };
    grid->SetPropertyHelpString(
        AddNumberPairItem(grid, category, L"*纸张尺寸(毫米)", PaperSize, L"宽", L"高"),
        L"设置发货单打印纸张尺寸，单位毫米");
    add(new CPrinterPropertyGridItem(L"*打印机", TemplateItemName(Printer)));
    grid->SetPropertyHelpString(
        AddNumberPairItem(grid, category, L"打印偏移", Offset, L"X", L"Y"),
        L"设置发货单打印文字偏移位置，左上角为原点，正数表示向右或向下移动，负数表示向左或向上移"
        L"动");
    AddBackgroundItems(grid, category, Background,
                       L"设置发货单配置模板的背景图，打印时不会打印背景图片", PrintBackground,
                       L"控制背景图片是否打印在发货单上");
    auto* design =
        add(new CXTPPropertyGridItemButton(L"设置模板打印内容", TemplateItemName(DesignButton),
                                           [this] { OpenDesigner(m_shown.id); }),
            L"打开发货单模板配置窗口，设置打印内容");
    design->SetValue(wxString(L"设置模板打印内容"));
}

bool CInvoiceTemplateManageDlg::LoadTemplateList(std::vector<TemplateListRow>& rows)
{
    return LoadInvoiceTemplateList(m_db, rows);
}

bool CInvoiceTemplateManageDlg::ShowTemplate(int id)
{
    // Loaded into a local record first, so a failed load leaves m_shown and the grid as they were.
    _tag_InvoicePrintTemplate record;
    if (!LoadInvoicePrintTemplate(m_db, id, record))
        return false;
    m_shown = std::move(record);
    ShowRecord();
    return true;
}

bool CInvoiceTemplateManageDlg::StoredName(int id, std::wstring& name)
{
    // Reads the name from the database into a separate record, so the edits held in m_shown play
    // no part and are not disturbed.
    _tag_InvoicePrintTemplate stored;
    if (!LoadInvoicePrintTemplate(m_db, id, stored))
        return false;
    name = stored.name;
    return true;
}

// Setting a property's value from code raises no change event, so filling the items does not run
// OnItemChanged and store the record again.
void CInvoiceTemplateManageDlg::ShowRecord()
{
    const _tag_InvoicePrintTemplate& r = m_shown;
    Item(Printer)->SetValue(wxString(r.printer_name));
    Item(Background)->SetValue(wxString(r.picfilename));
    Item(PrintBackground)->SetValue(static_cast<long>(r.printpic ? 1 : 0));
    SetNumberPair(Item(PaperSize), r.page_width, r.page_height);
    SetNumberPair(Item(Offset), r.client_left, r.client_top);
    ShowCaption(r.name, r.state == 1);
    // Values set directly on the properties are not painted by themselves; one refresh at the end
    // shows them together.
    Grid()->GetGrid()->Refresh();
}

void CInvoiceTemplateManageDlg::SaveShown()
{
    // Edits with no template shown (or after its deletion) change no row.
    if (CurrentId() < 0 || m_shown.id != CurrentId())
        return;
    // The whole record is handed over, not just the edited field, so every field of m_shown must
    // be up to date at this point.
    Report(SaveInvoicePrintTemplate(m_db, m_shown), L"保存模板失败");
    ShowCaption(m_shown.name, m_shown.state == 1);
}

void CInvoiceTemplateManageDlg::OnItemChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* item = event.GetProperty();
    // The id comes from the property that changed, then item becomes its top-level parent. An edit
    // of the width alone may arrive as the sub-item, while NumberPairValue reads the pair.
    const int id = CExpressTemplagePropertyGrid::ItemIdOf(item);
    if (!item)
        return;
    item = item->GetMainParent();
    _tag_InvoicePrintTemplate& r = m_shown;
    switch (id) {
    case PaperSize:
        // Both halves are read again whichever of them changed, which spares telling them apart.
        r.page_width = NumberPairValue(item, 0);
        r.page_height = NumberPairValue(item, 1);
        break;
    case Offset:
        r.client_left = NumberPairValue(item, 0);
        r.client_top = NumberPairValue(item, 1);
        break;
    case Printer:
        r.printer_name = item->GetValueAsString().ToStdWstring();
        break;
    case Background:
        r.picfilename = item->GetValueAsString().ToStdWstring();
        break;
    case PrintBackground:
        r.printpic = static_cast<int>(item->GetValue().GetLong());
        break;
    default:
        // Items that hold no field of the record, such as the design button, end here and cause no
        // write.
        return;
    }
    SaveShown();
}

// This and the next two overrides only forward to the delivery-note statements and return the
// outcome without telling the user, unlike SaveShown, which reports its own.
TemplateWrite CInvoiceTemplateManageDlg::InsertTemplate(const std::wstring& name, int position)
{
    return InsertInvoiceTemplate(m_db, name, position);
}

TemplateWrite CInvoiceTemplateManageDlg::RenameTemplate(int id, const std::wstring& name)
{
    return RenameInvoiceTemplate(m_db, id, name);
}

TemplateWrite CInvoiceTemplateManageDlg::DeleteTemplate(int id)
{
    return DeleteInvoiceTemplate(m_db, id, ProgramFolder());
}

void CInvoiceTemplateManageDlg::OnShownRenamed(const std::wstring& name)
{
    // SaveShown hands over the whole record and takes the caption from it, so an old name left
    // here would return to the caption with the next edit.
    m_shown.name = name;
    ShowCaption(m_shown.name, m_shown.state == 1);
}

CInvoicePrintTemplateDesignFrame* CInvoiceTemplateManageDlg::OpenDesigner(int id)
{
    _tag_InvoicePrintTemplate record;
    // The row is read again instead of using m_shown, so any stored id can be opened, selected or
    // not. An id of 0 or less is refused without a query, and the caller gets null after the
    // message.
    if (id <= 0 || !LoadInvoicePrintTemplate(m_db, id, record)) {
        ShowMessage(L"没有找到该发货单模板，请先选择或添加模板", wxOK | wxICON_INFORMATION);
        return nullptr;
    }
    // The frame is a child window of this dialog and wxWidgets destroys it, so the returned
    // pointer is not the caller's to delete.
    auto* frame = new CInvoicePrintTemplateDesignFrame(this, kDesignerTitle);
    frame->SetMessageFunction(Message());
    frame->SetProgramFolder(ProgramFolder());
    PlaceAndShowDesigner(*frame);
    // Comes last, when the message function and the program folder are set and the frame is on
    // screen. The page size and the background picture come from the row, the element name from
    // the id.
    frame->LoadTemplate(InvoiceTemplateElementsName(id), record.page_width, record.page_height,
                        record.picfilename);
    return frame;
}
