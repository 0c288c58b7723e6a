#pragma once

// The package workspace's scan commands, each opening its scan window
// modally with its code kind:
//   32863 "扫描快递单号打印快递单"  e-waybill print by waybill number
//   32864 "扫描包裹号打印快递单"    e-waybill print by package number
//   32859 "扫描快递单打印发货单"    delivery note by waybill number
//   32861 "扫描包裹号打印发货单"    delivery note by package number
//   32858 "扫描快递单号发货"        consignment by waybill number
//   32855 "扫描包裹号发货"          consignment by package number
// With pelkplug 1 the package-number commands scan the partner code. UI thread.

#include "shipping/ui/ScanInputTextPackageDlg.h"

#include <array>

inline constexpr std::array<int, 6> kScanCommands = {32863, 32864, 32859, 32861, 32858, 32855};

/// Runs the command's scan window; false for an id that is not a scan command.
bool RunScanCommand(wxWindow* parent, int command, int pelkPlug, ScanWindowServices services);
