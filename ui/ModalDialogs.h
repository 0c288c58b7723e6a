#pragma once

// Ending the dialogs that hold the program in their modal loops, so a request
// to end the program (SIGTERM) reaches the main loop whatever window is open.

/// Ends every dialog shown modally with answer.
void EndModalDialogs(int answer);
