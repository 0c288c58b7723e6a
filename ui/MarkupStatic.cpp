/*
 * Shows one parsed markup tree and turns mouse activity over its links into hover effects and
 * click events. Painting and hit testing share the scene from GetScene, which is laid out on
 * demand; a stored size of -1 by -1 marks it as stale. m_hovered and m_pressed point into the
 * current tree without owning it, so they must be dropped before the tree is replaced.
 */
#include "ui/MarkupStatic.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

CMarkupStatic::CMarkupStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE), m_context(GetFont())
{
    // wxAutoBufferedPaintDC requires this style. OnPaint fills the whole background itself, so no
    // separate erase is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMarkupStatic::OnPaint, this);
    Bind(wxEVT_MOTION, &CMarkupStatic::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CMarkupStatic::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CMarkupStatic::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMarkupStatic::OnLeftUp, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_sceneSize = wxSize(-1, -1);
        event.Skip();
    });
}

void CMarkupStatic::SetMarkupText(const std::wstring& markup)
{
    // Runs while the old tree is still alive, and also resets the cursor and the tool tip of a
    // link that is about to vanish.
    SetHovered(nullptr);
    m_pressed = nullptr;
    m_scene = {};
    m_element = m_context.Parse(markup);
    m_sceneSize = wxSize(-1, -1);
    Refresh();
}

bool CMarkupStatic::SetFont(const wxFont& font)
{
    if (!wxWindow::SetFont(font))
        return false;
    m_context.SetFont(GetFont());
    m_sceneSize = wxSize(-1, -1);
    Refresh();
    return true;
}

const MarkupScene& CMarkupStatic::GetScene()
{
    wxSize size = GetClientSize();
    // A real client size never equals -1 by -1, so a stale scene is rebuilt at the next request.
    // Without an element the scene is empty, and its size is still recorded.
    if (size != m_sceneSize) {
        m_sceneSize = size;
        m_scene = m_element ? m_context.Arrange(*m_element, wxRect(size)) : MarkupScene{};
    }
    return m_scene;
}

const MarkupElement* CMarkupStatic::HitTest(const wxPoint& point)
{
    return GetScene().HitTest(point.x, point.y);
}

wxColour CMarkupStatic::GetFillColour() const
{
    wxWindow* parent = GetParent();
    if (parent && parent->UseBgCol())
        return parent->GetBackgroundColour();
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

void CMarkupStatic::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetFillColour()));
    dc.Clear();
    m_context.Render(dc, GetScene(), m_hovered);
}

void CMarkupStatic::SetHovered(const MarkupElement* link)
{
    // Mouse moves arrive in a stream; repainting and resetting the tool tip happen only when the
    // link under the pointer changes.
    if (link == m_hovered)
        return;
    m_hovered = link;
    SetCursor(link ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    if (link && !link->props.toolTip.empty())
        SetToolTip(wxString(link->props.toolTip));
    else
        UnsetToolTip();
    Refresh();
}

void CMarkupStatic::OnMotion(wxMouseEvent& event)
{
    SetHovered(HitTest(event.GetPosition()));
    event.Skip();
}

void CMarkupStatic::OnLeave(wxMouseEvent& event)
{
    SetHovered(nullptr);
    event.Skip();
}

void CMarkupStatic::OnLeftDown(wxMouseEvent& event)
{
    // Null when the press misses the links, which keeps a later release on a link from counting as
    // a click.
    m_pressed = HitTest(event.GetPosition());
    event.Skip();
}

void CMarkupStatic::OnLeftUp(wxMouseEvent& event)
{
    const MarkupElement* link = HitTest(event.GetPosition());
    // A click needs press and release on the same element, so dragging from one link to another
    // sends nothing.
    bool clicked = link && link == m_pressed;
    m_pressed = nullptr;
    event.Skip();
    if (!clicked)
        return;
    // The handler may replace the markup, which frees the element: keep the
    // tree alive until the event has been handled.
    MarkupDocumentPtr keep = m_element;
    CMarkupHyperlinkEvent click(EVT_MARKUP_HYPERLINK_CLICK, GetId(), *link);
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}
