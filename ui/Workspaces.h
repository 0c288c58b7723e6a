#pragma once

// The main frame's three workspaces: trade (menu 130), waybill printing
// (menu 129) and package (menu 333). Each is a CWorkspaceFrame with its menu,
// its status text and the caption of its shortcut bar's strip; the handlers
// of their menu commands are set by whoever owns the target dialogs.

#include "ui/WorkspaceFrame.h"

class CTradeFrame : public CWorkspaceFrame {
public:
    explicit CTradeFrame(wxWindow* parent);
};

class CPrintExpressFrame : public CWorkspaceFrame {
public:
    /// Command 32951 opens or brings forward the goods window.
    explicit CPrintExpressFrame(wxWindow* parent);
};

class CPackageFrame : public CWorkspaceFrame {
public:
    explicit CPackageFrame(wxWindow* parent);
};
