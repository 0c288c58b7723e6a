/*
 * Goes once through the direct entries of the program folder and passes the recognised ones to
 * KeepPrivate. Files are recognised by the start of their name, folders by a fixed name or by a
 * database file inside.
 */
#include "app/core/PrivateProgramFiles.h"

#include "common/PrivateFiles.h"

#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Matched as case-sensitive prefixes, so "daxsystem.db" also covers "daxsystem.db-journal".
constexpr std::string_view kOwnFilePrefixes[] = {"daxsystem.db", "daxclient.log", "daxclient.lock",
                                                 "daxClient.ini", "daxclient_"};
constexpr std::string_view kOwnFolders[] = {"reportstate", "SystemTemplates", "Temp"};

bool IsOwnFile(std::string_view name)
{
    // substr cuts at the end of a short name, so a name shorter than the prefix just fails to
    // match.
    for (std::string_view prefix : kOwnFilePrefixes)
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

// A shop's database folder holds its ".db" files.
bool IsDatabaseFolder(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().native();
        // A file named only ".db" does not count; "a.db" does, compared from position 1.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0)
            return true;
    }
    return false;
}

bool IsOwnFolder(const fs::path& folder)
{
    for (std::string_view name : kOwnFolders)
        if (folder.filename().native() == name)
            return true;
    return IsDatabaseFolder(folder);
}

} // namespace

void KeepProgramFilesPrivate(const fs::path& programFolder)
{
    std::error_code error;
    for (fs::directory_iterator it(programFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        // is_directory follows links, so a link would be judged by its target, which may lie
        // outside this folder.
        if (it->is_symlink(ignored))
            continue;
        if (it->is_directory(ignored) ? IsOwnFolder(it->path())
                                      : IsOwnFile(it->path().filename().native()))
            KeepPrivate(it->path());
    }
}
