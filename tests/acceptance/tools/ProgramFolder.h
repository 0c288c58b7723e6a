#pragma once

// The tools reach a program folder's databases as the program does: below
// that folder, with the key of its daxClient.ini. The database layer makes
// its folders from absolute paths only.

#include "db/DatabaseFolders.h"
#include "db/DatabaseKey.h"

#include <filesystem>

inline void UseProgramFolder(const char* folder)
{
    const std::filesystem::path root = std::filesystem::absolute(folder);
    LoadDatabaseKeySetting(root / "daxClient.ini");
    SetDatabaseRootFolder(root);
}
