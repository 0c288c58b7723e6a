#pragma once

// The package workspace's scan commands (32863, 32864, 32859, 32861, 32858,
// 32855) on the program's trade database, delivery-note templates and
// pelkplug setting.

#include "ui/MainFrame.h"

void SetPackageScanCommands(MainFrameSetup& setup);
