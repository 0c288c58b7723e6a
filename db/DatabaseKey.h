#pragma once

// The one passphrase that keys every database of the program. It is a
// setting (the start-up may replace it before any database opens) with a
// fixed 28-character default, and it is never logged or shown.

#include <filesystem>
#include <string>

/// The passphrase in effect.
std::string DatabaseKey();
/// Replaces the passphrase; an empty text restores the default.
void SetDatabaseKey(std::string key);
/// Takes the passphrase from "key" of section "database" in the settings
/// file; a file or key that is missing keeps the default.
void LoadDatabaseKeySetting(const std::filesystem::path& settingsFile);
