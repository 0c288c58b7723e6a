#pragma once

// The local time in the two text forms the databases store.

#include <string>

/// "%04d-%02d-%02d %02d:%02d:%02d": creation and modification times of rows.
std::wstring LocalTimeTextNow();
/// "%04d%02d%02d%02d%02d%02d%03d" (17 digits): backup file names.
std::wstring LocalTimeStampNow();
