#pragma once

// A database that lives in a folder of its own beside the program (an
// account's name or a fixed name), with its file chosen by a kind number.
// Opening creates the folder and its five working subfolders, opens and keys
// the file and gives it its tables. An object is opened once and stays open
// until it is destroyed.

#include "db/SQLite3DBEx.h"

#include <filesystem>
#include <mutex>
#include <string>

class CUserDB : public CSQLite3DBEx {
public:
    CUserDB();
    ~CUserDB() override;

    /// Opens the database of `kind` in the folder `folderName`. Returns the
    /// result of CreateTables, or 0 when the kind names no file. SQLite's
    /// errors (a damaged file, a wrong key, a folder that cannot be written)
    /// are raised as CppSQLite3Exception; the object is then closed again.
    int Open(const std::wstring& folderName, int kind);

    /// Opens the object unless it is open, as one step under the object's
    /// opening lock, so concurrent first users open it once. Errors are
    /// logged and leave the object closed. True when it is open.
    bool OpenOnce(const std::wstring& folderName, int kind);

    /// Creates the missing tables; called by Open right after keying.
    virtual int CreateTables() = 0;

    bool IsOpened() const { return m_opened != 0; }
    const std::wstring& GetFolderName() const { return m_folderName; }
    int GetKind() const { return m_kind; }
    /// The opened file (UTF-8 path); empty before Open chose one.
    const std::string& GetFilePath() const { return m_filePath; }

private:
    int m_opened = 0;
    std::wstring m_folderName;
    int m_kind = 0;
    std::string m_filePath;
    std::mutex m_openLock;
};

/// Opens a database for a caller that must go on when it cannot be opened:
/// errors are logged and give 0.
int OpenUserDBLogged(CUserDB& db, const std::wstring& folderName, int kind);
