/*
 * Slides a borderless window in and out and turns mouse input on it into notifications, link calls
 * or a drag. ShowAt stores the final rectangle and starts the timer; Tick then reads the clock,
 * advances the animation and resizes the window to the visible part of that rectangle. The mouse
 * handlers look items up in client coordinates, and a press and release on the same item lead to
 * ClickAt. ItemAt returns pointers into m_items, so they hold only until another item is added.
 */
#include "ui/PopupControl.h"

#include <chrono>
#include <wx/dcbuffer.h>

wxDEFINE_EVENT(EVT_POPUP_NOTIFY, wxCommandEvent);

namespace {

constexpr int kFrameMs = 15;

std::int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CPopupControl::CPopupControl(wxWindow* parent, ToastTiming timing,
                             std::unique_ptr<CPopupTheme> theme)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_TOOL_WINDOW),
      m_theme(std::move(theme)), m_context(GetFont()), m_animation(timing), m_timer(this),
      m_clock(SteadyMilliseconds)
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPopupControl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CPopupControl::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CPopupControl::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CPopupControl::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &CPopupControl::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CPopupControl::OnLeave, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
}

void CPopupControl::AddItem(const PixelRect& rect, const std::wstring& markup, int id)
{
    // Markup that does not parse leaves a null element and an unarranged scene, but the item is
    // still stored, so a non-static id keeps its rectangle clickable.
    Item item{rect, m_context.Parse(markup), id, {}};
    if (item.element)
        item.scene =
            m_context.Arrange(*item.element, {rect.left, rect.top, rect.Width(), rect.Height()});
    m_items.push_back(std::move(item));
}

void CPopupControl::ShowAt(const PixelRect& screenRect)
{
    m_finalRect = screenRect;
    if (m_alpha < 255 && CanSetTransparent())
        SetTransparent(static_cast<wxByte>(m_alpha));
    m_animation.Start(m_clock());
    PixelRect shown = SlideRect(m_finalRect, m_animation.Visible());
    // The height stays at least one pixel even when the slide rectangle has none.
    SetSize(shown.left, shown.top, shown.Width(), std::max(1, shown.Height()));
    ShowWithoutActivating();
    m_timer.Start(kFrameMs);
}

void CPopupControl::Tick()
{
    // Destroy deletes a top-level window later, at idle time, so a call may still arrive after
    // CloseNow.
    if (m_closing)
        return;
    m_animation.Update(m_clock());
    if (m_animation.GetPhase() == ToastAnimation::Phase::Closed)
        return CloseNow();
    // During a drag OnMotion places the window; resizing here would pull it back to m_finalRect,
    // which changes only on release.
    if (m_dragging)
        return;
    PixelRect shown = SlideRect(m_finalRect, m_animation.Visible());
    SetSize(shown.left, shown.top, shown.Width(), std::max(1, shown.Height()));
    Refresh();
}

void CPopupControl::CloseNow()
{
    if (m_closing)
        return;
    m_closing = true;
    m_timer.Stop();
    m_animation.Close();
    Hide();
    Destroy();
}

const CPopupControl::Item* CPopupControl::ItemAt(const wxPoint& point) const
{
    // Where rectangles overlap, the item added first wins.
    for (const Item& item : m_items)
        if (item.rect.Contains(point.x, point.y))
            return &item;
    return nullptr;
}

bool CPopupControl::ClickAt(const wxPoint& point)
{
    const Item* item = ItemAt(point);
    if (!item)
        return false;
    if (item->id == kPopupCloseItemId) {
        CloseNow();
        return true;
    }
    // The parent's handler runs before this returns. Links inside such an item are not tested,
    // since the whole rectangle counts as one click.
    if (item->id != kPopupStaticItemId) {
        wxCommandEvent notify(EVT_POPUP_NOTIFY, GetId());
        notify.SetInt(item->id);
        notify.SetEventObject(this);
        if (wxWindow* parent = GetParent())
            parent->GetEventHandler()->ProcessEvent(notify);
        return true;
    }
    const MarkupElement* link = item->scene.HitTest(point.x, point.y);
    if (link && m_clickHandler) {
        MarkupDocumentPtr keep = item->element; // the handler may close the toast
        m_clickHandler(*link);
        return true;
    }
    return false;
}

void CPopupControl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CPopupControl::PaintTo(wxDC& dc)
{
    // Uses the final size, not the current one: a 100 pixel high toast shown 40 high paints the
    // full picture and the window cuts it off.
    wxSize full(m_finalRect.Width(), m_finalRect.Height());
    m_theme->DrawBackground(dc, full);
    for (const Item& item : m_items)
        m_context.Render(dc, item.scene);
}

void CPopupControl::OnLeftDown(wxMouseEvent& event)
{
    // The content is drawn from the window's top edge, also while sliding.
    wxPoint point = event.GetPosition();
    const Item* item = ItemAt(point);
    bool reacts = item && (item->id != kPopupStaticItemId || item->scene.HitTest(point.x, point.y));
    m_pressedItem = reacts ? item : nullptr;
    if (!reacts && m_movable) {
        // The capture keeps motion and release events coming when the pointer leaves the window.
        m_dragging = true;
        m_dragOffset = event.GetPosition();
        CaptureMouse();
    }
}

void CPopupControl::OnLeftUp(wxMouseEvent& event)
{
    if (m_dragging) {
        m_dragging = false;
        if (HasCapture())
            ReleaseMouse();
        // The toast stays where it was dropped.
        wxPoint moved = GetPosition();
        // Later ticks place the window from this rectangle, so it takes the new origin with the
        // full size: 200 by 100 dropped at (50, 60) gives {50, 60, 250, 160}.
        m_finalRect = {moved.x, moved.y, moved.x + m_finalRect.Width(),
                       moved.y + m_finalRect.Height()};
        return;
    }
    const Item* pressed = m_pressedItem;
    m_pressedItem = nullptr;
    // Releasing over another item or none cancels the click.
    if (pressed && pressed == ItemAt(event.GetPosition()))
        ClickAt(event.GetPosition());
}

void CPopupControl::OnMotion(wxMouseEvent& event)
{
    if (m_dragging) {
        // Grabbed at (10, 5) with the pointer now at screen (310, 205), the window moves to (300,
        // 200).
        Move(ClientToScreen(event.GetPosition()) - m_dragOffset);
        return;
    }
    wxPoint point = event.GetPosition();
    const Item* item = ItemAt(point);
    bool hand = item && (item->id != kPopupStaticItemId || item->scene.HitTest(point.x, point.y));
    SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void CPopupControl::OnEnter(wxMouseEvent& event)
{
    m_animation.SetHovered(true, m_clock());
    event.Skip();
}

void CPopupControl::OnLeave(wxMouseEvent& event)
{
    // A leave event during a drag does not end the hover state.
    if (!m_dragging)
        m_animation.SetHovered(false, m_clock());
    event.Skip();
}
