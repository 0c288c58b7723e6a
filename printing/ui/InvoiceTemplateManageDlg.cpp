#include "printing/ui/InvoiceTemplateManageDlg.h"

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
constexpr int kDescriptionHeight = 72;

} // namespace

CInvoiceTemplateManageDlg::CInvoiceTemplateManageDlg(wxWindow* parent)
    : CInvoiceTemplateManageDlg(parent, g_TradeDB)
{
}

CInvoiceTemplateManageDlg::CInvoiceTemplateManageDlg(wxWindow* parent, CUserDB& db)
    : CResizeDialog(parent, kDialogId, kTitle), m_db(db)
{
    m_shown.id = -1;
    Bind(wxEVT_CLOSE_WINDOW, &CInvoiceTemplateManageDlg::OnClose, this);
}

CInvoiceTemplateManageDlg::~CInvoiceTemplateManageDlg() = default;

void CInvoiceTemplateManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    SetTitle(kTitle);
    const wxSize size = ConvertDialogToPixels(wxSize(491, 433));
    SetClientSize(size);
    const int listWidth = size.GetWidth() / 3;

    // The order is the templates' positions: no move commands.
    m_list = new CDEditListBox(
        this, kListId, L"发货单模板:", wxDefaultPosition, wxSize(listWidth, size.GetHeight()),
        wxEL_ALLOW_NEW | wxEL_ALLOW_EDIT | wxEL_ALLOW_DELETE | wxEL_NO_REORDER);
    m_list->SetNewItemText(L"发货单模板_");
    m_list->GetNewButton()->SetToolTip(L"添加发货单模板");
    m_list->GetDelButton()->SetToolTip(L"删除选择的发货单模板");
    m_list->SetMessageFunction(
        [this](const wxString& message, const wxString& caption, long style) {
            return ShowDialogMessage(m_message, this, message, caption, style);
        });
    m_list->SetHandlers({
        [this](long index, const std::wstring& name) { OnAdded(index, name); },
        [this](long index, const std::wstring& name) { OnRenamed(index, name); },
        [this](long index) { OnDeleting(index); },
        [this] { OnDeleted(); },
        // Activating a line stands for the browse button of its editor.
        [this](long index) {
            const long id = m_list->GetEntryData(index);
            if (id > 0)
                OpenDesigner(static_cast<int>(id));
        },
    });
    m_list->GetListCtrl()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        event.Skip();
        CallAfter(&CInvoiceTemplateManageDlg::ShowSelected);
    });

    auto* gridPanel = new wxPanel(this, wxID_ANY);
    const wxSize gridSize(size.GetWidth() - listWidth, size.GetHeight());
    m_grid = new wxPropertyGridManager(gridPanel, kGridId, wxDefaultPosition, gridSize,
                                       wxPG_DEFAULT_STYLE);
    // The description box comes once the manager knows its width.
    m_grid->SendSizeEvent();
    m_grid->SetWindowStyleFlag(m_grid->GetWindowStyleFlag() | wxPG_DESCRIPTION);
    m_grid->SetDescBoxHeight(kDescriptionHeight);
    BuildItems();
    m_grid->GetGrid()->SetSplitterPosition(gridSize.GetWidth() / 4);
    m_grid->Bind(wxEVT_PG_CHANGED, &CInvoiceTemplateManageDlg::OnItemChanged, this);
    auto* link = new wxButton(gridPanel, kDesignLinkId, L"设置模板打印内容", wxDefaultPosition,
                              wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    link->SetForegroundColour(*wxBLUE);
    link->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenDesigner(m_shown.id); });
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_grid, 1, wxEXPAND);
    column->Add(link, 0, wxALL, 2);
    gridPanel->SetSizer(column);

    // 1 : 2, so the boundary moves by a third of a change of width.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 1, wxEXPAND);
    row->Add(gridPanel, 2, wxEXPAND);
    ContentSizer()->Add(row, 1, wxEXPAND);
    LoadList();
    Layout();
}

void CInvoiceTemplateManageDlg::BuildItems()
{
    wxPropertyGrid* grid = m_grid->GetGrid();
    m_category = grid->Append(new wxPropertyCategory(L"当前发货单模板【空】", "caption"));
    const auto add = [&](wxPGProperty* item, const wchar_t* help = nullptr) {
        grid->AppendIn(m_category, item);
        if (help)
            grid->SetPropertyHelpString(item, help);
        return item;
    };
    grid->SetPropertyHelpString(
        AddNumberPairItem(grid, m_category, L"*纸张尺寸(毫米)", PaperSize, L"宽", L"高"),
        L"设置发货单打印纸张尺寸，单位毫米");
    add(new CPrinterPropertyGridItem(L"*打印机", TemplateItemName(Printer)));
    grid->SetPropertyHelpString(
        AddNumberPairItem(grid, m_category, L"打印偏移", Offset, L"X", L"Y"),
        L"设置发货单打印文字偏移位置，左上角为原点，正数表示向右或向下移动，负数表示向左或向上移"
        L"动");
    auto* background = add(new wxFileProperty(L"背景图片", TemplateItemName(Background)),
                           L"设置发货单配置模板的背景图，打印时不会打印背景图片");
    background->SetAttribute(wxPG_FILE_WILDCARD, L"jpg files (*.jpg)|*.jpg|All Files (*.*)|*.*");
    background->SetAttribute(wxPG_FILE_DIALOG_STYLE, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    background->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
    wxPGChoices printPicture;
    printPicture.Add(L"打印", 1);
    printPicture.Add(L"不打印", 0);
    add(new wxEnumProperty(L"打印背景图片", TemplateItemName(PrintBackground), printPicture, 1),
        L"控制背景图片是否打印在发货单上");
    auto* design =
        add(new CXTPPropertyGridItemButton(L"设置模板打印内容", TemplateItemName(DesignButton),
                                           [this] { OpenDesigner(m_shown.id); }),
            L"打开发货单模板配置窗口，设置打印内容");
    design->SetValue(wxString(L"设置模板打印内容"));
}

wxPGProperty* CInvoiceTemplateManageDlg::Item(int id) const
{
    return m_grid->GetGrid()->GetPropertyByName(TemplateItemName(id));
}

void CInvoiceTemplateManageDlg::LoadList()
{
    std::vector<InvoiceTemplateListRow> rows;
    if (!LoadInvoiceTemplateList(m_db, rows))
        ShowDialogMessage(m_message, this, L"无法读取发货单模板列表，详见日志", L"提示",
                          wxOK | wxICON_ERROR);
    wxArrayString names;
    for (const InvoiceTemplateListRow& row : rows) {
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

void CInvoiceTemplateManageDlg::ShowSelected()
{
    const long index = m_list->GetSelectedIndex();
    // The list's blank entry for new templates names no template.
    if (index < 0 || index >= static_cast<long>(m_list->GetEntries().size())) {
        m_currentId = -1;
        return;
    }
    m_currentId = static_cast<int>(m_list->GetEntryData(index));
    _tag_InvoicePrintTemplate record;
    if (!LoadInvoicePrintTemplate(m_db, m_currentId, record))
        return;
    m_shown = std::move(record);
    ShowRecord();
}

void CInvoiceTemplateManageDlg::ShowRecord()
{
    const _tag_InvoicePrintTemplate& r = m_shown;
    Item(Printer)->SetValue(wxString(r.printer_name));
    Item(Background)->SetValue(wxString(r.picfilename));
    Item(PrintBackground)->SetValue(static_cast<long>(r.printpic ? 1 : 0));
    SetNumberPair(Item(PaperSize), r.page_width, r.page_height);
    SetNumberPair(Item(Offset), r.client_left, r.client_top);
    ShowCaption();
    m_grid->GetGrid()->Refresh();
}

void CInvoiceTemplateManageDlg::ShowCaption()
{
    wxPropertyGrid* grid = m_grid->GetGrid();
    const bool complete = m_shown.state == 1;
    m_category->SetLabel(L"当前发货单模板【" + wxString(m_shown.name) + L"】" +
                         (complete ? L" 有效" : L" ***配置不完整***"));
    if (complete)
        grid->SetPropertyColoursToDefault(m_category, wxPG_DONT_RECURSE);
    else
        grid->SetPropertyTextColour(m_category, *wxRED, wxPG_DONT_RECURSE);
    grid->RefreshProperty(m_category);
}

bool CInvoiceTemplateManageDlg::Report(const InvoiceTemplateWrite& write, const wchar_t* what)
{
    if (write.ok && write.error.empty())
        return true;
    ShowDialogMessage(m_message, this, wxString(what) + L"：" + wxString(write.error), L"提示",
                      wxOK | wxICON_ERROR);
    return write.ok;
}

void CInvoiceTemplateManageDlg::SaveShown()
{
    // Edits with no template shown (or after its deletion) change no row.
    if (m_currentId < 0 || m_shown.id != m_currentId)
        return;
    Report(SaveInvoicePrintTemplate(m_db, m_shown), L"保存模板失败");
    ShowCaption();
}

void CInvoiceTemplateManageDlg::OnItemChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* item = event.GetProperty();
    const int id = CExpressTemplagePropertyGrid::ItemIdOf(item);
    if (!item)
        return;
    item = item->GetMainParent();
    _tag_InvoicePrintTemplate& r = m_shown;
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
        r.printer_name = item->GetValueAsString().ToStdWstring();
        break;
    case Background:
        r.picfilename = item->GetValueAsString().ToStdWstring();
        break;
    case PrintBackground:
        r.printpic = static_cast<int>(item->GetValue().GetLong());
        break;
    default:
        return;
    }
    SaveShown();
}

void CInvoiceTemplateManageDlg::OnAdded(long index, const std::wstring& name)
{
    if (name.empty())
        return;
    const InvoiceTemplateWrite insert = InsertInvoiceTemplate(m_db, name, m_highestPosition + 1);
    if (!Report(insert, L"添加模板失败")) {
        // No line without a row: the template shown before stays selected.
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
    if (LoadInvoicePrintTemplate(m_db, insert.value, m_shown))
        ShowRecord();
}

void CInvoiceTemplateManageDlg::OnRenamed(long index, const std::wstring& name)
{
    const int id = static_cast<int>(m_list->GetEntryData(index));
    if (id <= 0)
        return;
    if (name.empty() || !Report(RenameInvoiceTemplate(m_db, id, name), L"修改模板名称失败")) {
        // The list shows what the row holds.
        _tag_InvoicePrintTemplate stored;
        if (LoadInvoicePrintTemplate(m_db, id, stored))
            m_list->GetListCtrl()->SetItemText(index, stored.name);
        return;
    }
    if (id == m_shown.id) {
        m_shown.name = name;
        ShowCaption();
    }
}

void CInvoiceTemplateManageDlg::OnDeleting(long index)
{
    const int id = static_cast<int>(m_list->GetEntryData(index));
    const InvoiceTemplateWrite write = DeleteInvoiceTemplate(m_db, id, ProgramFolder());
    // A row deleted whose element file stayed is told, but its line goes.
    Report(write, L"删除模板失败");
    m_deleteFailed = !write.ok;
}

void CInvoiceTemplateManageDlg::OnDeleted()
{
    if (m_deleteFailed) {
        m_deleteFailed = false;
        LoadList(); // the row is still there: so is its line
        return;
    }
    ShowSelected();
}

void CInvoiceTemplateManageDlg::OnClose(wxCloseEvent& event)
{
    // The designers go with the dialog: each asks about its changes first,
    // and one whose save failed keeps the dialog open.
    if (!CloseOwnedDesigners(*this, event.CanVeto())) {
        event.Veto();
        return;
    }
    event.Skip();
}

std::wstring CInvoiceTemplateManageDlg::ProgramFolder() const
{
    return m_programFolder.empty() ? GetModuleDirectory() : m_programFolder;
}

CInvoicePrintTemplateDesignFrame* CInvoiceTemplateManageDlg::OpenDesigner(int id)
{
    _tag_InvoicePrintTemplate record;
    if (id <= 0 || !LoadInvoicePrintTemplate(m_db, id, record)) {
        ShowDialogMessage(m_message, this, L"没有找到该发货单模板，请先选择或添加模板", L"提示",
                          wxOK | wxICON_INFORMATION);
        return nullptr;
    }
    auto* frame = new CInvoicePrintTemplateDesignFrame(this, kDesignerTitle);
    frame->SetMessageFunction(m_message);
    frame->SetProgramFolder(ProgramFolder());
    PlaceAndShowDesigner(*frame);
    frame->LoadTemplate(InvoiceTemplateElementsName(id), record.page_width, record.page_height,
                        record.picfilename);
    return frame;
}
