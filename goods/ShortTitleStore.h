#pragma once

// The short titles of items (table sub_title of the trade database), which
// delivery notes and lists print instead of long item titles. Values are
// bound parameters; the work runs under the database object's lock. Any
// thread.

#include "db/SQLite3DBEx.h"

#include <string>

enum class ShortTitleSave { Inserted, Updated, Unchanged, Failed };

/// Stores the item's short title: inserts a row when it has none, updates a
/// stored one that differs (exact comparison), writes nothing when it is the
/// same. Failed (logged) when the database is closed or a statement fails.
ShortTitleSave SaveShortTitle(CSQLite3DBEx& db, const std::wstring& numIid,
                              const std::wstring& shortTitle);
