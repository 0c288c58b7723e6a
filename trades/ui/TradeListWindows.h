#pragma once

// Start-up of the list windows of the trade and waybill-printing workspaces:
// names their frame classes for the workspaces and lets trade rows read their previews. Before the
// main frame is built. UI thread only.

void InstallTradeListWindows();
