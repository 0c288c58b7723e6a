#pragma once

// The program's one technical log: log4cpp's root category with a rolling
// file appender. Safe from any thread; log4cpp serialises the writes.
//
// Outside text (SQL, server answers, file contents) always goes in as an
// argument of a fixed format such as "%s", never as the format itself.
// Wide strings are passed with "%ls".

#include <log4cpp/Category.hh>

extern log4cpp::Category& g_Logger;

/// Sets the log up on "daxclient.log" in the current folder (10 MiB, one
/// backup) and writes the start line. The threshold is the given level kept
/// within 0 (emergency) and 700 (debug). A log file that cannot be opened
/// drops the lines silently. Returns 1.
int InitLogging(int level);

/// Writes the close line and shuts log4cpp down.
void CloseLogging();

void LogCrit(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
