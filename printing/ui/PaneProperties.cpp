/*
 * Shows one element as property items and writes edits back into it. ShowElement rebuilds the grid
 * from the element and its field's table row, naming each item with its PaneItem number in
 * decimal; Item and OnChanged rely on those names to get from number to item and back. Data flows
 * the other way in UpdatePosition, which carries a rectangle changed elsewhere into the grid. The
 * pane keeps a bare pointer to the element, so ShowElement must be called with another element or
 * null before the shown one is destroyed.
 */
#include "printing/ui/PaneProperties.h"

#include "printing/PrintTemplateDesignModel.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "printing/ui/PrintTemplateDesignView.h"
#include "printing/ui/XTPPropertyGridItemRect.h"

#include <wx/filedlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/sizer.h>

namespace {

wxString IdName(int id)
{
    return wxString::Format("%d", id);
}

constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 13, 14, 16, 24, 30, 36};

} // namespace

CPaneProperties::CPaneProperties(wxWindow* parent, PrintTemplateFieldTable table)
    : wxPanel(parent, wxID_ANY), m_table(table)
{
    m_grid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxPG_DEFAULT_STYLE | wxPG_SPLITTER_AUTO_CENTER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    m_grid->Bind(wxEVT_PG_CHANGED, &CPaneProperties::OnChanged, this);
    // Keeps the label column at 35 percent of the width: a pane 400 pixels wide puts the splitter
    // at 140.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        m_grid->SetSplitterPosition(event.GetSize().GetWidth() * 35 / 100);
    });
}

// Gives null when the grid has no such item, as the items present depend on the field's kind.
wxPGProperty* CPaneProperties::Item(int id) const
{
    return m_grid->GetPropertyByName(IdName(id));
}

void CPaneProperties::ShowElement(_tag_PrintElement* element)
{
    m_grid->Clear();
    // Remembered even when the table has no row for the element: ShownElement then returns it
    // although the grid stays empty.
    m_element = element;
    const PrintTemplateField* row = element ? FindTemplateField(m_table, *element) : nullptr;
    if (!row)
        return;
    const _tag_PrintElement& e = *element;
    auto* category = m_grid->Append(new wxPropertyCategory(L"显示属性配置", "category"));
    const auto add = [&](wxPGProperty* item, const wxString& help = {}) {
        m_grid->AppendIn(category, item);
        if (!help.empty())
            m_grid->SetPropertyHelpString(item, help);
        return item;
    };
    // The label belongs to the field table, not to the element, so it is read-only and OnChanged
    // has no case for it.
    add(new wxStringProperty(L"名称", IdName(PaneItem::Name), row->label), row->description)
        ->SetFlagRecursively(wxPG_PROP_READONLY, true);
    if (row->kind == kPrintElementGoodsList) {
        wxPGChoices columns;
        // The values are single bits that add up: title (2) and quantity (16) checked make 18,
        // which OnChanged stores in the element's content as the text "18".
        columns.Add(L"序号", 1);
        columns.Add(L"标题", 2);
        columns.Add(L"销售属性", 4);
        columns.Add(L"货号", 8);
        columns.Add(L"件数", 16);
        add(new wxFlagsProperty(L"商品内容", IdName(PaneItem::GoodsColumns), columns,
                                GoodsListContentFlags(e.content)));
    }
    const wxString title = wxString(e.name);
    // The three variants below share the id Title and the element's name: fixed text, picture path
    // or heading. OnChanged therefore needs only one case for them.
    if (row->kind == kPrintElementConstString) {
        add(new wxStringProperty(L"字符串内容", IdName(PaneItem::Title), title), L"打印字符串内容");
    } else if (row->kind == kPrintElementQrCode || row->kind == kPrintElementPicture) {
        auto* file = new wxFileProperty(L"JPG文件", IdName(PaneItem::Title), title);
        file->SetAttribute(wxPG_FILE_WILDCARD, L"jpg files (*.jpg)|*.jpg|All Files (*.*)|*.*");
        file->SetAttribute(wxPG_FILE_DIALOG_STYLE, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        file->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
        add(file, L"设置打印的图片文件路径");
    } else {
        add(new wxStringProperty(L"标题", IdName(PaneItem::Title), title),
            L"在打印内容前面打印标题；可以为空，则表示不打印标题")
            ->SetAttribute(wxPG_ATTR_HINT, L"在显示内容前打印");
    }
    auto* position = new CXTPPropertyGridItemRect(L"位置", IdName(PaneItem::Position));
    add(position);
    position->SetRect(e.left, e.top, e.right, e.bottom);
    if (row->kind != kPrintElementQrCode && row->kind != kPrintElementPicture) {
        wxPGChoices sizes;
        for (int size : kFontSizes)
            sizes.Add(wxString::Format("%d", size), size);
        auto* font = add(new wxEnumProperty(L"字体大小", IdName(PaneItem::FontSize), sizes));
        // A size outside the list, such as 15, is shown as unspecified; the element keeps it until
        // the user picks another.
        if (sizes.Index(e.fontsize) != wxNOT_FOUND)
            font->SetValue(static_cast<long>(e.fontsize));
        else
            font->SetValueToUnspecified();
    }
    // The field's kind in the table decides here, not the element's type, because the type is what
    // this item changes.
    if (row->kind == kPrintElementBarcode) {
        wxPGChoices kinds;
        kinds.Add(L"文本", kPrintElementField);
        kinds.Add(L"条形码", kPrintElementBarcode);
        add(new wxEnumProperty(L"打印类型", IdName(PaneItem::PrintType), kinds,
                               e.type == kPrintElementBarcode ? 1 : 0));
    }
    m_grid->ExpandAll();
}

void CPaneProperties::UpdatePosition(_tag_PrintElement* element)
{
    // Another element may move while this one is shown; its rectangle must not land in this grid.
    if (!element || element != m_element)
        return;
    // An element without a table row has no position item; the cast then yields null and nothing
    // is written.
    if (auto* rect = dynamic_cast<CXTPPropertyGridItemRect*>(Item(PaneItem::Position))) {
        rect->SetRect(element->left, element->top, element->right, element->bottom);
        m_grid->RefreshProperty(rect);
    }
}

void CPaneProperties::OnChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* item = event.GetProperty();
    if (!m_element || !item)
        return;
    _tag_PrintElement& e = *m_element;
    // The change can be reported for a part of a composed item, such as one side of the rectangle.
    // Its outermost item below the category is the one that carries the id.
    item = item->GetMainParent();
    // Set for position and font size only; the other edits just report ElementEdited to the view.
    bool redraw = false;
    switch (CExpressTemplagePropertyGrid::ItemIdOf(item)) {
    case PaneItem::Title:
        e.name = item->GetValueAsString().ToStdWstring();
        break;
    case PaneItem::Position:
        if (auto* rect = dynamic_cast<CXTPPropertyGridItemRect*>(item)) {
            e.left = rect->Left();
            e.top = rect->Top();
            e.right = rect->Right();
            e.bottom = rect->Bottom();
            redraw = true;
        }
        break;
    case PaneItem::FontSize:
        e.fontsize = static_cast<int>(item->GetValue().GetLong());
        redraw = true;
        break;
    case PaneItem::PrintType:
        e.type = static_cast<int>(item->GetValue().GetLong());
        break;
    case PaneItem::GoodsColumns:
        e.content = std::to_wstring(item->GetValue().GetLong());
        break;
    default:
        // An item with an unknown id changes nothing, so the view is not told of an edit either.
        return;
    }
    // Without a view the element has still been changed; only the notice and the repaint are left
    // out.
    if (m_view) {
        m_view->ElementEdited();
        if (redraw)
            m_view->RedrawCanvas();
    }
}
