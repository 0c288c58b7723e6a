/*
 * Places real child controls over grid cells, so that a cell can hold an edit, a choice, a check
 * list or an editable list. The base class drives this from OnDrawCaption: the first draw creates
 * the control through the subclass's CreateControl, and later draws move, show or hide it to
 * follow the cell. Until then the subclasses keep texts, entries and ticks in members, from which
 * CreateControl fills the new control. RegisterInPlaceItemClasses makes the four item types
 * available by class name.
 */
#include "ui/ReportRecordItemCustom.h"

#include "common/ReportClassRegistry.h"
#include "ui/DEditListBox.h"
#include "ui/DMaskEdit.h"

#include <wx/bmpbuttn.h>
#include <wx/checklst.h>
#include <wx/choice.h>

namespace {

// Right and bottom are exclusive edges. A cell too small for its insets still yields a size of at
// least 1 x 1.
wxRect FromEdges(int left, int top, int right, int bottom)
{
    return wxRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
}

} // namespace

CReportRecordItemCustom::CReportRecordItemCustom()
{
    // The child control does the editing.
    SetEditable(false);
    SetFocusable(false);
}

CReportRecordItemCustom::~CReportRecordItemCustom()
{
    // The control is a child of the grid window, so it would stay on screen after its item is
    // gone.
    if (m_control)
        m_control->Destroy();
}

wxRect CReportRecordItemCustom::CenteredEditRect(const wxRect& item)
{
    // For a cell at 0,0 of 100 x 30 this gives y 1 and height 27. The excess over 20 is 7, so the
    // top moves down by 3, to y 4 and height 24, and the bottom edge stays put.
    wxRect rect = FromEdges(item.GetLeft() + 2, item.GetTop() + 1, item.GetLeft() + item.width - 1,
                            item.GetTop() + item.height - 2);
    if (rect.height > 20) {
        int excess = rect.height - 20;
        rect.y += excess / 2;
        rect.height -= excess / 2;
    }
    return rect;
}

void CReportRecordItemCustom::OnDrawCaption(wxWindow* gridWindow, const wxRect& itemRect)
{
    if (!gridWindow)
        return;
    wxRect rect = ControlRect(itemRect);
    // Creation waits for the first draw because only then are the parent window and the cell's
    // place known. If no control results, the next draw tries again.
    if (!m_control) {
        m_control = CreateControl(gridWindow, rect);
        if (!m_control)
            return;
        m_control->SetFont(gridWindow->GetFont());
    }
    // Position and visibility are compared first, so that a repaint of an unchanged cell does not
    // move or show the control again.
    if (m_control->GetRect() != rect)
        m_control->SetSize(rect);
    bool shown = IsControlShown();
    if (m_control->IsShown() != shown)
        m_control->Show(shown);
    if (shown)
        m_control->Refresh();
}

// Null until the first draw has created the control. The cast holds because this class's
// CreateControl makes nothing but a CDMaskEdit; the getters of the other items follow the same
// rule.
CDMaskEdit* CReportRecordItemEdit::GetEdit() const
{
    return static_cast<CDMaskEdit*>(m_control.get());
}

wxWindow* CReportRecordItemEdit::CreateControl(wxWindow* parent, const wxRect& rect)
{
    auto* edit = new CDMaskEdit(parent, 0, rect.GetPosition(), rect.GetSize(),
                                wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
    edit->ChangeValue(wxString(m_text));
    // A mask wins over the digits-only rule.
    if (!m_editMask.empty())
        edit->SetEditMask(m_editMask, m_maskLiteral, m_maskDefault);
    else if (m_numbersOnly)
        edit->SetNumbersOnly(true);
    return edit;
}

wxChoice* CReportRecordItemComboBoxEx::GetComboBox() const
{
    return static_cast<wxChoice*>(m_control.get());
}

// Before the first draw the entries are only stored, and CreateControl adds them later.
void CReportRecordItemComboBoxEx::SetItems(const std::vector<std::wstring>& items)
{
    m_items = items;
    if (wxChoice* combo = GetComboBox())
        for (const std::wstring& item : items)
            combo->Append(wxString(item));
}

// Before the control exists the preset text is the answer. Afterwards only the control counts, and
// no selection gives an empty text.
std::wstring CReportRecordItemComboBoxEx::GetSelectedText() const
{
    wxChoice* combo = GetComboBox();
    if (!combo)
        return m_selectedText;
    int selection = combo->GetSelection();
    return selection == wxNOT_FOUND ? std::wstring() : combo->GetString(selection).ToStdWstring();
}

wxWindow* CReportRecordItemComboBoxEx::CreateControl(wxWindow* parent, const wxRect& rect)
{
    auto* combo = new wxChoice(parent, 0, rect.GetPosition(), rect.GetSize());
    // Stays wxNOT_FOUND when no entry equals the preset text, so the choice opens with nothing
    // selected. With entries A, B, A and the preset A, index 2 is selected.
    int selection = wxNOT_FOUND;
    for (const std::wstring& item : m_items) {
        int index = combo->Append(wxString(item));
        if (!m_selectedText.empty() && item == m_selectedText)
            selection = index; // the last equal entry wins
    }
    combo->SetSelection(selection);
    return combo;
}

wxCheckListBox* CReportRecordItemCheckListBox::GetCheckListBox() const
{
    return static_cast<wxCheckListBox*>(m_control.get());
}

wxRect CReportRecordItemCheckListBox::ControlRect(const wxRect& item) const
{
    // Leaves 2 pixels free on each side: a 100 x 50 cell gives a 96 x 46 list.
    return FromEdges(item.GetLeft() + 2, item.GetTop() + 2, item.GetLeft() + item.width - 2,
                     item.GetTop() + item.height - 2);
}

wxWindow* CReportRecordItemCheckListBox::CreateControl(wxWindow* parent, const wxRect& rect)
{
    auto* list = new wxCheckListBox(parent, 0, rect.GetPosition(), rect.GetSize(), 0, nullptr,
                                    wxBORDER_SIMPLE);
    for (const std::wstring& item : m_items) {
        int index = list->Append(wxString(item));
        // Ticks are matched by text, so equal entries are all ticked together.
        if (std::find(m_ticked.begin(), m_ticked.end(), item) != m_ticked.end())
            list->Check(index);
    }
    return list;
}

CDEditListBox* CReportRecordItemEditListBox::GetEditListBox() const
{
    return static_cast<CDEditListBox*>(m_control.get());
}

wxRect CReportRecordItemEditListBox::ControlRect(const wxRect& item) const
{
    // Keeps the top 30 pixels of the cell and a strip at its right free: a 200 x 120 cell gives a
    // list of 189 x 89. In a cell 30 high the edges cross, and FromEdges makes the height 1.
    return FromEdges(item.GetLeft() + 1, item.GetTop() + 30, item.GetLeft() + item.width - 10,
                     item.GetTop() + item.height - 1);
}

wxWindow* CReportRecordItemEditListBox::CreateControl(wxWindow* parent, const wxRect& rect)
{
    auto* list = new CDEditListBox(parent, 0, wxString::FromUTF8("查询内容(多个内容之间或关系)"),
                                   rect.GetPosition(), rect.GetSize());
    if (list->GetNewButton())
        list->GetNewButton()->SetToolTip(wxString::FromUTF8("添加"));
    if (list->GetDelButton())
        list->GetDelButton()->SetToolTip(wxString::FromUTF8("删除"));
    wxArrayString strings;
    for (const std::wstring& item : m_items)
        strings.Add(wxString(item));
    list->SetStrings(strings);
    return list;
}

// Ties each class name to a factory that builds a new item on every call and hands its ownership
// to the caller.
void RegisterInPlaceItemClasses()
{
    RegisterReportItemClass(L"CReportRecordItemEdit",
                            [] { return std::make_unique<CReportRecordItemEdit>(); });
    RegisterReportItemClass(L"CReportRecordItemComboBoxEx",
                            [] { return std::make_unique<CReportRecordItemComboBoxEx>(); });
    RegisterReportItemClass(L"CReportRecordItemCheckListBox",
                            [] { return std::make_unique<CReportRecordItemCheckListBox>(); });
    RegisterReportItemClass(L"CReportRecordItemEditListBox",
                            [] { return std::make_unique<CReportRecordItemEditListBox>(); });
}
