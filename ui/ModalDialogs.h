#pragma once

// Ending the dialogs that hold the program in their modal loops, so a request
// to end the program (SIGTERM) reaches the main loop whatever window is open.

/// Ends every dialog shown modally with answer, and answers every modal GTK
/// dialog that no wx dialog owns (message boxes run their own GTK loop) as if
/// its close box had been used.
void EndModalDialogs(int answer);
