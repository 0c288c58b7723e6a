/*
 * Opens a keyed database file in its own folder and tracks whether the object is usable. Open does
 * the work and raises errors, OpenUserDBLogged turns SQLite's errors into a log line and 0, and
 * OpenOnce adds a lock around that for concurrent first users. OpenReadConnection later reuses the
 * path that Open stored.
 */
#include "db/UserDB.h"

#include "common/FilePath.h"
#include "common/Folders.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/DatabaseKey.h"

namespace {

constexpr const wchar_t* kWorkingFolders[] = {L"image", L"tmp_image", L"local_image", L"data",
                                              L"local_data"};

} // namespace

CUserDB::CUserDB() = default;

CUserDB::~CUserDB() = default;

int CUserDB::Open(const std::wstring& folderName, int kind)
{
    m_folderName = folderName;
    m_kind = kind;

    // Paths are built from UTF-8 bytes: std::filesystem's wide conversion
    // depends on the process locale.
    const std::filesystem::path folder =
        DatabaseRootFolder() / Utf8Path(SafeFolderName(folderName));
    const std::wstring folderText = Utf8ToWide(folder.string()) + L"/";
    CreateDirectoryPath(folderText);
    for (const wchar_t* sub : kWorkingFolders)
        CreateDirectoryPath(folderText + sub + L"/");

    const std::wstring fileName = DatabaseFileName(kind);
    // The folders already exist at this point, but the object stays closed.
    if (fileName.empty())
        return 0;
    m_filePath = (folder / Utf8Path(fileName)).string();

    try {
        open(m_filePath.c_str());
        m_opened = 1;
        // The key has to be set before CreateTables runs the first statements on the file.
        // m_opened is already 1, so CreateTables sees an opened object.
        key(DatabaseKey());
        return CreateTables();
    } catch (...) {
        // m_filePath is kept, which lets OpenUserDBLogged name the file in its message.
        close();
        m_opened = 0;
        throw;
    }
}

bool CUserDB::OpenOnce(const std::wstring& folderName, int kind)
{
    std::lock_guard guard(m_openLock);
    if (m_opened)
        return true;
    OpenUserDBLogged(*this, folderName, kind);
    // Tests m_opened and not the result of opening, since CreateTables may return 0 on a database
    // that is open.
    return m_opened != 0;
}

std::unique_ptr<CSQLite3DBEx> CUserDB::OpenReadConnection() const
{
    if (!m_opened || m_filePath.empty())
        return nullptr;
    auto connection = std::make_unique<CSQLite3DBEx>();
    try {
        connection->open(m_filePath.c_str());
        connection->key(DatabaseKey());
        return connection;
    } catch (const CppSQLite3Exception& error) {
        LogError("cannot open a second connection to %s: %s (%d)", m_filePath.c_str(),
                 error.errorMessage(), error.errorCode());
        return nullptr;
    }
}

int OpenUserDBLogged(CUserDB& db, const std::wstring& folderName, int kind)
{
    try {
        return db.Open(folderName, kind);
    } catch (const CppSQLite3Exception& error) {
        LogError("cannot open database %s: %s (%d)", db.GetFilePath().c_str(), error.errorMessage(),
                 error.errorCode());
        return 0;
    }
}
