#pragma once

// A static control showing one markup element. Hyperlinks react to the
// mouse: the hand cursor and the hover colour over them, their tool tip, and
// a click sends EVT_MARKUP_HYPERLINK_CLICK (a command event, so the parent
// may handle it). The background is the parent's own colour when it set one,
// otherwise the button face.

#include "common/MarkupLayout.h"
#include "ui/MarkupContext.h"
#include "ui/MarkupHyperlinkEvent.h"

#include <string>
#include <wx/window.h>

class CMarkupStatic : public wxWindow {
public:
    CMarkupStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);

    /// Replaces the element by the parsed text and repaints.
    void SetMarkupText(const std::wstring& markup);
    /// Null when no markup is set or it did not parse.
    const MarkupDocument* GetElement() const { return m_element.get(); }
    /// The hyperlink at a client point, or null.
    const MarkupElement* HitTest(const wxPoint& point);
    /// The colour the background is filled with.
    wxColour GetFillColour() const;
    /// The element laid out in the client area (laid out again after a
    /// resize or a new text).
    const MarkupScene& GetScene();
    CMarkupContext& Context() { return m_context; }
    bool SetFont(const wxFont& font) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void SetHovered(const MarkupElement* link);

    CMarkupContext m_context;
    MarkupDocumentPtr m_element;
    MarkupScene m_scene;
    wxSize m_sceneSize{-1, -1};
    const MarkupElement* m_hovered = nullptr;
    const MarkupElement* m_pressed = nullptr;
};
