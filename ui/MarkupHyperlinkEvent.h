#pragma once

// A click on a markup hyperlink. Markup statics send it as a command event
// (it reaches their parents); toasts hand the clicked element to the click
// handler their creator gave.

#include "common/MarkupElement.h"

#include <functional>
#include <string>
#include <wx/event.h>

class CMarkupHyperlinkEvent : public wxCommandEvent {
public:
    CMarkupHyperlinkEvent(wxEventType type, int id, const MarkupElement& hyperlink);

    const MarkupElement& GetHyperlink() const { return *m_hyperlink; }
    const std::wstring& GetTag() const { return m_hyperlink->props.tag; }
    wxEvent* Clone() const override { return new CMarkupHyperlinkEvent(*this); }

private:
    const MarkupElement* m_hyperlink;
};

wxDECLARE_EVENT(EVT_MARKUP_HYPERLINK_CLICK, CMarkupHyperlinkEvent);

/// A toast's click handler: given the clicked element; returns whether it
/// handled the click.
using MarkupClickHandler = std::function<bool(const MarkupElement& element)>;
