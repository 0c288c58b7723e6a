#pragma once

// The package workspace's supplementary-order commands on the shipping
// windows:
//   32875 "手工补单"  template chooser, typed order, print " (id=N)"
//   32895 "批量补单"  receiver import, print "id in (...)"
// After the print the list frame shown in the workspace's right column is
// refreshed (32803). The package list's task items 13 and 14 send them.

#include "ui/MainFrame.h"

void SetSupplementOrderCommands(MainFrameSetup& setup);
