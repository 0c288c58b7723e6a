#pragma once

// A toast: a small borderless window that slides in, stays, slides out and
// then destroys itself with its items and theme. Items are markup elements
// in fixed rectangles; a clickable item is reported to the parent window
// with EVT_POPUP_NOTIFY (the popup notification, message 10061; GetInt() is
// the item id), hyperlinks inside an item go to the click handler. The
// close item ends the toast at once. UI thread only.

#include "common/MarkupElement.h"
#include "common/PixelRect.h"
#include "common/ToastAnimation.h"
#include "ui/MarkupContext.h"
#include "ui/MarkupHyperlinkEvent.h"
#include "ui/PopupTheme.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/timer.h>

wxDECLARE_EVENT(EVT_POPUP_NOTIFY, wxCommandEvent);

/// The item id of the close item.
inline constexpr int kPopupCloseItemId = -1;
/// An item that does not react to the mouse.
inline constexpr int kPopupStaticItemId = 0;

class CPopupControl : public wxFrame {
public:
    using Clock = std::function<std::int64_t()>;

    CPopupControl(wxWindow* parent, ToastTiming timing, std::unique_ptr<CPopupTheme> theme);

    void SetTransparency(int alpha) { m_alpha = alpha; }
    void SetMovable(bool movable) { m_movable = movable; }
    void SetClickHandler(MarkupClickHandler handler) { m_clickHandler = std::move(handler); }
    /// The millisecond clock of the animation (a steady clock by default).
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    CMarkupContext& Context() { return m_context; }

    /// Adds an item; markup that does not parse gives an empty item.
    void AddItem(const PixelRect& rect, const std::wstring& markup, int id = kPopupStaticItemId);
    /// Shows the toast with its final rectangle in screen pixels.
    void ShowAt(const PixelRect& screenRect);

    /// Advances the animation to the clock's time (the timer calls it).
    void Tick();
    const PixelRect& GetFinalRect() const { return m_finalRect; }
    ToastAnimation::Phase GetPhase() const { return m_animation.GetPhase(); }
    int GetTransparency() const { return m_alpha; }
    bool IsMovable() const { return m_movable; }
    CPopupTheme& GetTheme() { return *m_theme; }

    struct Item {
        PixelRect rect;
        MarkupDocumentPtr element;
        int id = kPopupStaticItemId;
        MarkupScene scene;
    };
    const std::vector<Item>& GetItems() const { return m_items; }
    /// The item under a client point, or null.
    const Item* ItemAt(const wxPoint& point) const;
    /// Acts as a click at a client point: item notification, hyperlink or
    /// close. Returns whether anything reacted.
    bool ClickAt(const wxPoint& point);
    /// Draws the whole toast (background and items) at full height.
    void PaintTo(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void CloseNow();

    std::unique_ptr<CPopupTheme> m_theme;
    CMarkupContext m_context;
    ToastAnimation m_animation;
    wxTimer m_timer;
    Clock m_clock;
    std::vector<Item> m_items;
    PixelRect m_finalRect;
    MarkupClickHandler m_clickHandler;
    int m_alpha = 255;
    bool m_movable = false;
    bool m_dragging = false;
    bool m_closing = false;
    wxPoint m_dragOffset;
    const Item* m_pressedItem = nullptr;
};
