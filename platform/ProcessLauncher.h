#pragma once

// Starts another program (a browser, an installer, a text editor) with an
// argument vector, never through a shell, so no argument can change what is
// run. The program runs in its own session and is reaped when it ends, so it
// never leaves a zombie behind.

#include <chrono>
#include <string>
#include <vector>

/// Starts the program, a path when it holds a "/", otherwise a name looked up
/// in PATH, with the given arguments (the program itself is argument 0), and
/// does not wait for it. Returns false when it cannot be started (missing,
/// not executable).
bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments);

enum class LaunchWaitResult {
    NotStarted, // missing or not executable
    Ended,      // ended within the time-out, however it ended
    TimedOut,   // still running when the time-out passed; left to run on
};

/// Starts the program as LaunchDetached does and waits at most `timeout` for it to end.
LaunchWaitResult LaunchAndWait(const std::string& program,
                               const std::vector<std::string>& arguments,
                               std::chrono::milliseconds timeout);
