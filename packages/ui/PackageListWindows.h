#pragma once

// Names the package workspace's list frames and sets what their records
// need. UI thread, before the workspaces are built.

/// showsPackageEx: the setting pelkplug is 1 (the package list shows the
/// external package number in its first column, and its task panel offers
/// the partner's delivery notes).
void InstallPackageListWindows(bool showsPackageEx);
