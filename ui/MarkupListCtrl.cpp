/*
 * Keeps a parsed tree and a pixel height for each markup line and feeds them to the virtual list
 * box. New text goes through MakeItem, which parses and measures it, and each change to the number
 * of items is followed by SetItemCount so the base class agrees with m_items. OnMeasureItem
 * answers from the stored heights, while OnDrawItem lays the tree out again in the rectangle it is
 * given. A width or font change ends in RemeasureItems, which renews the stored heights.
 */
#include "ui/MarkupListCtrl.h"

#include "common/MarkupPlainText.h"
#include "ui/ListBoxEdit.h"

#include <algorithm>
#include <cmath>
#include <wx/clipbrd.h>
#include <wx/renderer.h>
#include <wx/settings.h>

const wxColour kMarkupListSelectionColour(166, 175, 201);

CMarkupListCtrl::CMarkupListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxVListBox(parent, id, pos, size, style), m_context(GetFont())
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_SIZE, &CMarkupListCtrl::OnSize, this);
    Bind(wxEVT_RIGHT_UP, &CMarkupListCtrl::OnRightUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CMarkupListCtrl::OnDoubleClick, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopySelection(); }, kMarkupListCopyCommand);
    // Starting from the current width lets a first size event that leaves the width alone skip the
    // remeasuring.
    m_measuredWidth = GetClientSize().x;
}

int CMarkupListCtrl::GetDefaultItemHeight() const
{
    return GetCharHeight() + 2;
}

// The client width limits the layout and the height is left open, so long text wraps and reports
// the height it needs. Fractions round up, so 17.2 becomes 18 and the last line is not cut, and an
// empty layout still gets 1 pixel.
int CMarkupListCtrl::MeasureHeight(const MarkupDocument* element)
{
    if (!element)
        return GetDefaultItemHeight();
    MarkupSize size = m_context.Measure(
        *element, {static_cast<double>(std::max(0, GetClientSize().x)), kMarkupInfinity});
    return std::max(1, static_cast<int>(std::ceil(size.height)));
}

CMarkupListCtrl::Item CMarkupListCtrl::MakeItem(const std::wstring& markup)
{
    Item item{markup, m_context.Parse(markup), 0};
    item.height = MeasureHeight(item.element.get());
    return item;
}

void CMarkupListCtrl::AddMarkupString(const std::wstring& markup)
{
    m_items.push_back(MakeItem(markup));
    SetItemCount(m_items.size());
}

void CMarkupListCtrl::InsertMarkupString(size_t index, const std::wstring& markup)
{
    // An index past the end appends instead of making an invalid iterator.
    index = std::min(index, m_items.size());
    // With row 3 selected, an insert at 0 or 3 moves the selection to 4, while an insert at 4
    // leaves it at 3.
    int selection = GetSelection();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), MakeItem(markup));
    SetItemCount(m_items.size());
    // The selected line stays selected as the lines above it move down.
    if (selection != wxNOT_FOUND)
        SetSelection(static_cast<size_t>(selection) >= index ? selection + 1 : selection);
}

void CMarkupListCtrl::DeleteAllItems()
{
    m_items.clear();
    SetItemCount(0);
}

std::wstring CMarkupListCtrl::GetItemPlainText(size_t index) const
{
    return GetMarkupPlainText(m_items.at(index).element.get());
}

wxCoord CMarkupListCtrl::OnMeasureItem(size_t n) const
{
    return n < m_items.size() ? m_items[n].height : GetDefaultItemHeight();
}

void CMarkupListCtrl::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(IsSelected(n) ? wxBrush(kMarkupListSelectionColour)
                              : wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
    if (HasFocus() && IsCurrent(n)) {
        dc.SetTextForeground(*wxBLACK);
        dc.SetTextBackground(*wxWHITE);
        // The renderer wants a non-const window, but this override is const.
        wxRendererNative::Get().DrawFocusRect(const_cast<CMarkupListCtrl*>(this), dc, rect);
    }
}

void CMarkupListCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    // Markup that did not parse has no tree, so its row shows just the background.
    if (n >= m_items.size() || !m_items[n].element)
        return;
    wxDCClipper clip(dc, rect);
    MarkupScene scene = m_context.Arrange(*m_items[n].element, rect);
    m_context.Render(dc, scene);
}

void CMarkupListCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Dragging a window edge sends a stream of sizes; measuring every item
    // once the stream has been handled is enough.
    if (m_remeasurePending)
        return;
    m_remeasurePending = true;
    CallAfter(&CMarkupListCtrl::RemeasureItems);
}

void CMarkupListCtrl::RemeasureItems()
{
    // Cleared before the width check, so that an early return still lets the next size event queue
    // a new call.
    m_remeasurePending = false;
    int width = GetClientSize().x;
    // A change of height alone does not affect wrapping, so the stored heights stay valid.
    if (width == m_measuredWidth)
        return;
    m_measuredWidth = width;
    for (Item& item : m_items)
        item.height = MeasureHeight(item.element.get());
    RefreshAll();
}

bool CMarkupListCtrl::SetFont(const wxFont& font)
{
    if (!wxVListBox::SetFont(font))
        return false;
    m_context.SetFont(GetFont());
    // No client width equals -1, so the width check in RemeasureItems cannot end the call early.
    m_measuredWidth = -1; // every height changes with the font
    RemeasureItems();
    return true;
}

bool CMarkupListCtrl::IsOnSelectedItem(const wxPoint& point) const
{
    int selection = GetSelection();
    return selection != wxNOT_FOUND && GetItemRect(static_cast<size_t>(selection)).Contains(point);
}

void CMarkupListCtrl::OnRightUp(wxMouseEvent& event)
{
    if (!IsOnSelectedItem(event.GetPosition()))
        return;
    // The menu is built on the first use and kept. Its command arrives at the handler bound in the
    // constructor.
    if (!m_menu) {
        m_menu = std::make_unique<wxMenu>();
        m_menu->Append(kMarkupListCopyCommand, wxString(L"复制"));
    }
    PopupMenu(m_menu.get(), event.GetPosition());
}

bool CMarkupListCtrl::CopySelection()
{
    int selection = GetSelection();
    // The selection is tested first, so the clipboard is not opened when there is nothing to copy
    // and each successful Open is paired with the Close below.
    if (selection == wxNOT_FOUND || !wxTheClipboard->Open())
        return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    bool copied = wxTheClipboard->SetData(
        new wxTextDataObject(wxString(GetItemPlainText(static_cast<size_t>(selection)))));
    wxTheClipboard->Close();
    return copied;
}

wxTextCtrl* CMarkupListCtrl::EditSelection()
{
    int selection = GetSelection();
    if (selection == wxNOT_FOUND)
        return nullptr;
    auto* edit = new CListBoxEdit(this, GetItemRect(static_cast<size_t>(selection)),
                                  wxString(GetItemPlainText(static_cast<size_t>(selection))));
    edit->SetFocus();
    return edit;
}

void CMarkupListCtrl::OnDoubleClick(wxMouseEvent& event)
{
    // Skipping lets the base class handle the double click as well.
    event.Skip();
    if (IsOnSelectedItem(event.GetPosition()))
        EditSelection();
}
