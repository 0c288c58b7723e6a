#pragma once

// The main frame bound to the program: its settings, the system database's
// frame style, the version check's fetch and updater, and the handlers of
// the program-wide commands whose targets this build has.

#include "ui/MainFrame.h"

class SystemSettings;
struct ShopAccountContext;

/// The workspace buttons' settings, read from settings when the frame asks.
void ReadWorkspaceButtonsFrom(MainFrameSetup& setup, SystemSettings& settings);

/// The account commands work on accounts; without them they stay disabled.
MainFrameSetup MakeMainFrameSetup(SystemSettings& settings, const ShopAccountContext* accounts);

/// The scheme and host of an address ("https://a.test/x/y" gives "https://a.test").
std::string SiteRoot(const std::string& address);
