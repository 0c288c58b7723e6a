#pragma once

// A modal dialog's grab covers every window of its window group, so a
// modeless window opened from a modal dialog (the template designer from its
// manager) would get no mouse or keys while the dialog runs. Putting the
// window into a window group of its own lets it take input. UI thread only.

class wxTopLevelWindow;

void PutInOwnWindowGroup(wxTopLevelWindow* window);
