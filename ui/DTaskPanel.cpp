/*
 * Lays out captioned groups of items in one column, paints them and reports clicks on clickable
 * ones. Adding or removing a group or item ends in Reposition, which has each group place its
 * items from top to bottom and takes the scrollable height from where the last group ends.
 * Painting, hit testing and caption refreshes read the rectangles stored on that pass, so whatever
 * changes an item's height must call Reposition before the change shows.
 */
#include "ui/DTaskPanel.h"

#include "common/WindowMessages.h"
#include "ui/WindowCall.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace {
constexpr int kMargin = 8;
constexpr int kCaptionHeight = 24;
constexpr int kItemGap = 4;

struct Colours {
    wxColour back, caption, captionText, groupBack;
};

Colours ColoursOf(int theme)
{
    if (theme == TaskPanelTheme::Modern)
        return {wxColour(0xE3, 0xEF, 0xFF), wxColour(0x5B, 0x8D, 0xD7), *wxWHITE,
                wxColour(0xF7, 0xFA, 0xFF)};
    // Every theme number other than Modern gets the desktop's own colours. They are read at each
    // paint, so a changed desktop scheme shows at the next one.
    return {wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE),
            wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION),
            wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT),
            wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)};
}
} // namespace

int CDTaskPanelControlItem::GetHeight(int) const
{
    return m_control->GetBestSize().y;
}

void CDTaskPanelControlItem::Place(const wxRect& rect)
{
    CDTaskPanelGroupItem::Place(rect);
    // A panel narrower than the control clips it; a control squeezed below
    // its own width draws nothing and makes the toolkit complain.
    wxRect placed = rect;
    // A 100-pixel slot for a control whose best width is 140 gives a window 140 wide, while the
    // item's stored rectangle stays 100 wide.
    placed.width = std::max(rect.width, m_control->GetBestSize().x);
    m_control->SetSize(placed);
}

CDTaskPanelGroup::CDTaskPanelGroup(CDTaskPanel* panel, wxString caption, int id)
    : m_panel(panel), m_caption(std::move(caption)), m_id(id)
{
}

CDTaskPanelGroupItem* CDTaskPanelGroup::AddItem(std::unique_ptr<CDTaskPanelGroupItem> item)
{
    item->m_group = this;
    m_items.push_back(std::move(item));
    m_panel->Reposition();
    return m_items.back().get();
}

CDTaskPanelGroupItem* CDTaskPanelGroup::InsertItem(size_t index,
                                                   std::unique_ptr<CDTaskPanelGroupItem> item)
{
    item->m_group = this;
    // An index past the end is cut to the item count, so 9 in a group of three appends.
    index = std::min(index, m_items.size());
    // The raw pointer is taken first because the move into the vector leaves the unique_ptr empty.
    CDTaskPanelGroupItem* inserted = item.get();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    m_panel->Reposition();
    return inserted;
}

void CDTaskPanelGroup::RemoveItem(const CDTaskPanelGroupItem* item)
{
    const size_t index = IndexOf(item);
    if (index == m_items.size())
        return;
    // Erasing destroys the item, so pointers to it kept elsewhere dangle from here on. An item
    // that is not in this group never gets this far.
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    // The tooltip may have been the removed item's.
    m_panel->UnsetToolTip();
    m_panel->Reposition();
}

size_t CDTaskPanelGroup::IndexOf(const CDTaskPanelGroupItem* item) const
{
    size_t index = 0;
    while (index < m_items.size() && m_items[index].get() != item)
        ++index;
    return index;
}

void CDTaskPanelGroup::SetCaption(const wxString& caption)
{
    m_caption = caption;
    // Repainting the caption strip is enough: its height is fixed, so a new text moves nothing
    // below it.
    m_panel->RefreshRect(m_captionRect);
}

CDTaskPanelControlItem* CDTaskPanelGroup::AddControlItem(wxWindow* control, int id)
{
    auto item = std::make_unique<CDTaskPanelControlItem>(control);
    item->SetID(id);
    // The cast holds because AddItem returns the very item it was given.
    return static_cast<CDTaskPanelControlItem*>(AddItem(std::move(item)));
}

// Stacks the caption and items downwards and returns where the next group starts. From y 8 with
// one item 20 high, the caption covers 8 to 32, the item starts at 36 and the result is 36 + 20 +
// 4 + 8 = 68.
int CDTaskPanelGroup::Layout(int x, int y, int width)
{
    m_captionRect = wxRect(x, y, width, kCaptionHeight);
    y += kCaptionHeight + kItemGap;
    // At least 1, so a panel narrower than its margins does not offer items a zero or negative
    // width.
    const int inner = std::max(1, width - 2 * kMargin);
    for (auto& item : m_items) {
        int height = item->GetHeight(inner);
        item->Place(wxRect(x + kMargin, y, inner, height));
        y += height + kItemGap;
    }
    return y + kMargin;
}

CDTaskPanel::CDTaskPanel(wxWindow* parent, wxWindowID id, long style)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, style),
      m_theme(TaskPanelTheme::Classic)
{
    // The buffered paint DC in OnPaint needs this style; OnPaint then fills the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A horizontal rate of 0 turns sideways scrolling off; vertical scrolling moves in steps of 10
    // pixels.
    SetScrollRate(0, 10);
    Bind(wxEVT_PAINT, &CDTaskPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &CDTaskPanel::OnSize, this);
    Bind(wxEVT_LEFT_UP, &CDTaskPanel::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CDTaskPanel::OnMotion, this);
}

CDTaskPanelGroup* CDTaskPanel::AddGroup(const wxString& caption, int id)
{
    m_groups.push_back(std::make_unique<CDTaskPanelGroup>(this, caption, id));
    Reposition();
    return m_groups.back().get();
}

void CDTaskPanel::RemoveAllGroups()
{
    m_groups.clear();
    UnsetToolTip();
    Reposition();
}

CDTaskPanelGroupItem* CDTaskPanel::ClickableItemAt(const wxPoint& point) const
{
    for (const auto& group : m_groups) {
        for (const auto& item : group->Items()) {
            // Control items keep the default answer of false, so only drawn items that say they
            // are clickable are found here.
            if (item->IsClickable() && item->Rect().Contains(point))
                return item.get();
        }
    }
    return nullptr;
}

void CDTaskPanel::OnLeftUp(wxMouseEvent& event)
{
    if (CDTaskPanelGroupItem* item = ClickableItemAt(event.GetPosition()))
        NotifyItemClicked(item);
    event.Skip();
}

void CDTaskPanel::OnMotion(wxMouseEvent& event)
{
    const CDTaskPanelGroupItem* item = ClickableItemAt(event.GetPosition());
    SetCursor(item ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    const wxString tip = item ? item->Tooltip() : wxString();
    // Motion events come in a stream, so the tip is set only when its text differs from the one
    // already there.
    if (tip.empty())
        UnsetToolTip();
    else if (GetToolTipText() != tip)
        SetToolTip(tip);
    event.Skip();
}

void CDTaskPanel::SetTheme(int theme)
{
    m_theme = theme;
    Refresh();
}

void CDTaskPanel::NotifyItemClicked(CDTaskPanelGroupItem* item)
{
    wxWindow* owner = NotifyOwner();
    if (!owner)
        return;
    // The item travels as its address; the receiver casts it back and must not keep it beyond the
    // item's removal.
    CWindowMessageEvent event(WindowMessage::TaskPanelNotify, 1,
                              reinterpret_cast<std::intptr_t>(item));
    DeliverWindowMessage(*owner, event);
}

void CDTaskPanel::Reposition()
{
    const int width = std::max(1, GetClientSize().x - 2 * kMargin);
    int y = kMargin;
    int scrolledY = 0;
    // Gives the offset of the scrolled origin. Scrolled down by 30, it is -30: a group at 8 is
    // laid out at -22, and taking the offset off the result keeps y unscrolled, as the virtual
    // height needs.
    CalcScrolledPosition(0, 0, nullptr, &scrolledY);
    for (auto& group : m_groups)
        y = group->Layout(kMargin, y + scrolledY, width) - scrolledY;
    SetVirtualSize(-1, y);
    Refresh();
}

void CDTaskPanel::OnSize(wxSizeEvent& event)
{
    Reposition();
    event.Skip();
}

void CDTaskPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const Colours colours = ColoursOf(m_theme);
    dc.SetBackground(wxBrush(colours.back));
    dc.Clear();
    for (auto& group : m_groups) {
        dc.SetBrush(wxBrush(colours.caption));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(group->CaptionRect());
        dc.SetTextForeground(colours.captionText);
        dc.DrawText(group->Caption(), group->CaptionRect().x + kMargin,
                    group->CaptionRect().y + (kCaptionHeight - dc.GetCharHeight()) / 2);
        for (auto& item : group->Items())
            item->Draw(dc, item->Rect());
    }
}
