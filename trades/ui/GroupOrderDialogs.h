#pragma once

// Where the grouped sub-order list gets the dialogs of its package commands
// (template choosers, package and exchange-sheet builders, the print and
// consignment windows). They live in libraries that build on the trade
// windows, so the program installs their maker at start
// (packages/ui/GroupOrderChainDialogs.h) and tests install fakes. UI thread.

#include "trades/GroupOrderCommands.h"

#include <functional>
#include <memory>

class wxWindow;

/// Makes the dialogs of one command; `owner` owns its message boxes.
using GroupOrderDialogsMaker = std::function<std::unique_ptr<IGroupOrderDialogs>(wxWindow& owner)>;

void SetGroupOrderDialogsMaker(GroupOrderDialogsMaker maker);
/// Null when no maker is installed.
std::unique_ptr<IGroupOrderDialogs> MakeGroupOrderDialogs(wxWindow& owner);
