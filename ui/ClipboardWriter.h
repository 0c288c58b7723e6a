#pragma once

// The clipboard behind CopyTextToClipboard: Unicode text on wxClipboard.
// Installed once at start-up, before any window copies. UI thread only.

/// Makes CopyTextToClipboard write to the system clipboard.
void InstallClipboardWriter();
