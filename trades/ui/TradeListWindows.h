#pragma once

// Start-up of the trade workspace's list windows: names their frame classes
// for the workspace and lets trade rows read their previews. Before the
// main frame is built. UI thread only.

void InstallTradeListWindows();
