/*
 * Builds the click event around a borrowed element pointer and copies the element's tag into the
 * command string.
 */
#include "ui/MarkupHyperlinkEvent.h"

wxDEFINE_EVENT(EVT_MARKUP_HYPERLINK_CLICK, CMarkupHyperlinkEvent);

CMarkupHyperlinkEvent::CMarkupHyperlinkEvent(wxEventType type, int id,
                                             const MarkupElement& hyperlink)
    : wxCommandEvent(type, id), m_hyperlink(&hyperlink)
{
    SetString(wxString(hyperlink.props.tag));
}
