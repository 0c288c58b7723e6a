#pragma once

// The one passphrase that keys every database of the program. It is a
// setting (the start-up may replace it before any database opens) with a
// fixed 28-character default, and it is never logged or shown.

#include <string>

/// The passphrase in effect.
std::string DatabaseKey();
/// Replaces the passphrase; an empty text restores the default.
void SetDatabaseKey(std::string key);
