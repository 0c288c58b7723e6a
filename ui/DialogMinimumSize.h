#pragma once

// No dialog of the program can be shrunk until its controls vanish (GTK then
// also warns of negative content sizes): a resizable dialog without a minimum
// size of its own gets the size it first opens with as its minimum.

#include <wx/eventfilter.h>

/// Applies the rule to every dialog shown while it is installed: the owner
/// adds it with wxEvtHandler::AddFilter and removes it before it goes.
class CDialogMinimumSizeFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override;
};
