#pragma once

// Starts another program (a browser, an installer, a text editor) with an
// argument vector, never through a shell, so no argument can change what is
// run. The program runs on its own, in its own session; this process does
// not wait for it.

#include <string>
#include <vector>

/// Starts the program, a path when it holds a "/", otherwise a name looked up
/// in PATH, with the given arguments (the program itself is argument 0).
/// Returns false when it cannot be started (missing, not executable).
bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments);
