/*
 * Keeps a list of owned items and shows them through a virtual list box, which knows only their
 * number and asks for each row's height and drawing. Whenever the items change, the count must
 * follow. User clicks, SelectItem and removals that end a selection all report through
 * OnSelectionChanged.
 */
#include "ui/ControlGallery.h"

#include <wx/dc.h>
#include <wx/settings.h>

void CControlGalleryItem::Draw(wxDC& dc, const wxRect& rect, bool selected) const
{
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                              : wxSYS_COLOUR_WINDOWTEXT));
    // Centres the text vertically: a row 20 high with characters 14 high leaves 3 above.
    dc.DrawText(m_caption, rect.x + 4, rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

bool CControlGallery::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
{
    if (!wxVListBox::Create(parent, id, pos, size, wxBORDER_SIMPLE))
        return false;
    Bind(wxEVT_LISTBOX, &CControlGallery::OnListBoxSelected, this, GetId());
    return true;
}

CControlGalleryItem* CControlGallery::AddItem(std::unique_ptr<CControlGalleryItem> item)
{
    CControlGalleryItem* added = m_items.emplace_back(std::move(item)).get();
    SetItemCount(m_items.size());
    Refresh();
    return added;
}

void CControlGallery::RemoveAllItems()
{
    // Read before the count drops to 0, which also clears the selection.
    const bool hadSelection = GetSelection() != wxNOT_FOUND;
    m_items.clear();
    SetItemCount(0);
    Refresh();
    if (hadSelection)
        OnSelectionChanged();
}

void CControlGallery::RemoveItem(size_t index)
{
    if (index >= m_items.size())
        return;
    const bool hadSelection = GetSelection() != wxNOT_FOUND;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    // Later items move down by one, so a kept index could select a neighbour: with index 1
    // selected, removing item 0 would select the former third item.
    SetSelection(wxNOT_FOUND);
    SetItemCount(m_items.size());
    Refresh();
    if (hadSelection)
        OnSelectionChanged();
}

CControlGalleryItem* CControlGallery::GetItem(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

CControlGalleryItem* CControlGallery::GetSelectedItem() const
{
    const int selection = GetSelection();
    return selection == wxNOT_FOUND ? nullptr : GetItem(static_cast<size_t>(selection));
}

void CControlGallery::SelectItem(int index)
{
    // An index outside the list clears the selection: with 3 items, 3 and -1 both select nothing.
    SetSelection(index >= 0 && static_cast<size_t>(index) < m_items.size() ? index : wxNOT_FOUND);
    // Setting the selection from code sends no list box event, so the change is reported here.
    OnSelectionChanged();
}

void CControlGallery::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    if (const CControlGalleryItem* item = GetItem(n))
        item->Draw(dc, rect, IsSelected(n));
}

wxCoord CControlGallery::OnMeasureItem(size_t) const
{
    return kItemHeight;
}

void CControlGallery::OnListBoxSelected(wxCommandEvent& event)
{
    OnSelectionChanged();
    event.Skip();
}
