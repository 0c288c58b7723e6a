#pragma once

// Update-UI events travel up the window chain like commands, so a frame sees
// those of its menu items and tools and also those every window inside it asks
// for itself, under the window's own id. Only the first kind names a command:
// answering the others (Enable(false) for an id without a command) would make
// the windows insensitive and drop every click.

class wxUpdateUIEvent;

/// True when the event asks about a menu item or a tool, not about a window.
bool IsCommandUpdate(const wxUpdateUIEvent& event);
