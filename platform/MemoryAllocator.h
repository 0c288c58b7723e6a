#pragma once

// The allocator setting the program runs with, made once at start (the
// application's main and the window benchmarks).
//
// A list load builds tens of thousands of records on row threads, and the UI
// thread frees them when the list is reloaded or closed. glibc parks such
// small frees in "fast bins" of the arena that made them and merges them all
// at once, under that arena's lock, when a thread of the next load asks it for
// memory: about a million chunks, some 130 ms in which the UI thread, still
// freeing into the same arena, waits. Without fast bins each free merges its
// chunk at once (the per-thread cache still serves most small requests), so no
// thread holds an arena for long.

/// Turns off the allocator's fast bins; false when the system refused.
/// Call at program start, before any thread is started.
bool TuneMemoryAllocator();

/// Gives the memory the allocator holds free back to the system. A load of
/// a whole year leaves the statement's sorting space (over a kilobyte a row)
/// free in the reading thread's arena, where nothing else would reuse it.
void ReturnFreedMemory();
