#pragma once

// Background threads that work flat out beside the UI thread (a list's row
// threads building records) give way to it: they run at a slightly lower
// scheduling priority, so a busy processor still serves the UI first.

/// Lowers the calling thread's priority a little, for this thread only
/// (Linux: nice +5); false when the system refused.
bool LowerCurrentThreadPriority();
