#pragma once

// The box that tells the user the Cainiao print component is not running,
// with links to its download page and to the template editor. UI thread only.

#include "printing/PrintComponentPages.h"

class wxWindow;

/// Shows the box modally (OK button) and opens the page whose link was
/// chosen; returns the dialog's result.
int ShowPrintComponentNotRunning(
    wxWindow* parent, const PrintComponentUrlOpener& open = DefaultPrintComponentUrlOpener());
