#include "db/CipherVfs.h"

#include "common/PrivateFiles.h"
#include "db/PageCipher.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <string_view>
#include <vector>

namespace {

// File controls of our own, far above SQLite's numbers.
constexpr int kFcntlSetKey = 0x44410001;
constexpr int kFcntlIsKeyed = 0x44410002;

struct KeyArgument {
    const void* key;
    int length;
};

// Shared by a database file and its journal, which must use the same key.
// Both belong to one connection, whose mutex SQLite holds around every file
// call and file control, so the members need no lock of their own.
struct Codec {
    std::shared_ptr<const PageCipher> cipher; // null: plaintext
    uint32_t pageSize = 0;                    // 0 until learnt from I/O
};

enum class FileRole { MainDb, MainJournal, Other };

struct CipherFile {
    sqlite3_file base;
    sqlite3_file* real = nullptr; // the default VFS's file, stored right behind us
    FileRole role = FileRole::Other;
    std::shared_ptr<Codec> codec;
    std::vector<uint8_t> scratch;
    // The last 4-byte journal access: the page number of the record that follows.
    sqlite3_int64 recordNoOffset = -1;
    uint32_t recordNo = 0;
};

sqlite3_vfs* BaseVfs(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

CipherFile* AsCipher(sqlite3_file* file)
{
    return reinterpret_cast<CipherFile*>(file);
}

bool IsPageSize(uint64_t size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

uint32_t GetBe32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

size_t RoundUp16(size_t n)
{
    return (n + 15) & ~size_t(15);
}

const PageCipher* CipherOf(const CipherFile* f)
{
    return f->codec ? f->codec->cipher.get() : nullptr;
}

// --- database file ----------------------------------------------------------

// Reads the raw bytes [pageStart, pageStart + length) and decrypts the part
// the file holds. Missing bytes read as zero (SQLite's short-read rule).
int ReadAndDecrypt(CipherFile* f, const PageCipher& cipher, uint32_t pageNo,
                   sqlite3_int64 pageStart, uint8_t* out, size_t length)
{
    int rc = f->real->pMethods->xRead(f->real, out, static_cast<int>(length), pageStart);
    size_t decryptable = length;
    if (rc == SQLITE_IOERR_SHORT_READ) {
        sqlite3_int64 fileSize = 0;
        if (f->real->pMethods->xFileSize(f->real, &fileSize) != SQLITE_OK)
            fileSize = pageStart;
        const sqlite3_int64 held = std::max<sqlite3_int64>(0, fileSize - pageStart);
        decryptable = std::min<size_t>(length, static_cast<size_t>(held)) & ~size_t(15);
        if (pageNo == 1 && decryptable < 32)
            decryptable = 0;
        std::memset(out + decryptable, 0, length - decryptable);
    } else if (rc != SQLITE_OK) {
        return rc;
    }
    if (decryptable > 0 && !cipher.DecryptPage(pageNo, out, decryptable))
        return SQLITE_IOERR_READ;
    return rc;
}

// The page size of a file whose I/O has not shown it yet, from page 1's
// header (the first 32 bytes decrypt on their own in either layout).
uint32_t LearnPageSize(CipherFile* f, const PageCipher& cipher)
{
    uint8_t head[32];
    if (ReadAndDecrypt(f, cipher, 1, 0, head, sizeof head) != SQLITE_OK)
        return 0;
    uint32_t size = (uint32_t(head[16]) << 8) | (uint32_t(head[17]) << 16);
    return IsPageSize(size) ? size : 0;
}

int DbRead(CipherFile* f, const PageCipher& cipher, uint8_t* buf, int amt, sqlite3_int64 off)
{
    uint32_t pageSize = f->codec->pageSize;
    if (IsPageSize(amt) && off % amt == 0) {
        pageSize = static_cast<uint32_t>(amt);
    } else if (pageSize == 0) {
        pageSize = LearnPageSize(f, cipher);
        if (pageSize == 0) // empty or unreadable file: what SQLite sees needs no key
            return f->real->pMethods->xRead(f->real, buf, amt, off);
    }
    f->codec->pageSize = pageSize;

    // Decrypt each touched page from its start up to the end of the request
    // (CBC decrypts any block prefix), so reads shorter than a page work too.
    int result = SQLITE_OK;
    sqlite3_int64 pos = off;
    const sqlite3_int64 end = off + amt;
    while (pos < end) {
        const uint32_t pageNo = static_cast<uint32_t>(pos / pageSize) + 1;
        const sqlite3_int64 pageStart = sqlite3_int64(pageNo - 1) * pageSize;
        const size_t within = static_cast<size_t>(pos - pageStart);
        const size_t stop = static_cast<size_t>(std::min<sqlite3_int64>(end - pageStart, pageSize));
        size_t length = std::min<size_t>(RoundUp16(stop), pageSize);
        if (pageNo == 1)
            length = std::max<size_t>(length, 32);
        uint8_t* target = buf + (pos - off);
        const bool direct = within == 0 && length == stop;
        if (!direct)
            f->scratch.resize(length);
        uint8_t* page = direct ? target : f->scratch.data();
        const int rc = ReadAndDecrypt(f, cipher, pageNo, pageStart, page, length);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
            return rc;
        if (rc == SQLITE_IOERR_SHORT_READ)
            result = rc;
        if (!direct)
            std::memcpy(target, page + within, stop - within);
        pos = pageStart + stop;
    }
    return result;
}

int DbWrite(CipherFile* f, const PageCipher& cipher, const uint8_t* buf, int amt, sqlite3_int64 off)
{
    // The pager writes whole pages only; anything else would leave plaintext.
    if (!IsPageSize(amt) || off % amt != 0)
        return SQLITE_IOERR_WRITE;
    f->codec->pageSize = static_cast<uint32_t>(amt);
    const uint32_t pageNo = static_cast<uint32_t>(off / amt) + 1;
    f->scratch.resize(amt);
    if (!cipher.EncryptPage(pageNo, buf, f->scratch.data(), amt))
        return SQLITE_IOERR_WRITE;
    return f->real->pMethods->xWrite(f->real, f->scratch.data(), amt, off);
}

// --- rollback journal -------------------------------------------------------

// A journal record is a 4-byte page number, the page image and a checksum,
// packed after sector-aligned headers. Since pages and sectors are multiples
// of 512, page images start at offsets of 4 modulo 8 and header chunks at
// multiples of 512: that tells them apart even when a header chunk is
// exactly one page long.
// The page size is the write's own: during a hot rollback the journal's page
// size may differ from the one the database was first read with.
bool IsJournalPageImage(int amt, sqlite3_int64 off)
{
    return IsPageSize(amt) && off % 8 == 4;
}

// The page number stored before the image at `off`, or 0.
uint32_t JournalRecordNo(CipherFile* f, sqlite3_int64 off)
{
    if (f->recordNoOffset == off - 4)
        return f->recordNo;
    uint8_t raw[4];
    if (f->real->pMethods->xRead(f->real, raw, 4, off - 4) != SQLITE_OK)
        return 0;
    return GetBe32(raw);
}

// The super-journal name is stored under the number of the pending-byte
// page; it is file names, never a page, and stays plain.
bool IsPageNumber(uint32_t pageNo, int pageSize)
{
    return pageNo != 0 && pageNo != uint32_t(0x40000000 / pageSize) + 1;
}

void NoteRecordNo(CipherFile* f, const void* buf, int amt, sqlite3_int64 off)
{
    if (amt == 4) {
        f->recordNoOffset = off;
        f->recordNo = GetBe32(static_cast<const uint8_t*>(buf));
    }
}

int JournalRead(CipherFile* f, const PageCipher& cipher, uint8_t* buf, int amt, sqlite3_int64 off)
{
    const int rc = f->real->pMethods->xRead(f->real, buf, amt, off);
    if (rc != SQLITE_OK)
        return rc;
    NoteRecordNo(f, buf, amt, off);
    if (IsJournalPageImage(amt, off)) {
        const uint32_t pageNo = JournalRecordNo(f, off);
        if (IsPageNumber(pageNo, amt) && !cipher.DecryptPage(pageNo, buf, amt))
            return SQLITE_IOERR_READ;
    }
    return SQLITE_OK;
}

int JournalWrite(CipherFile* f, const PageCipher& cipher, const uint8_t* buf, int amt,
                 sqlite3_int64 off)
{
    NoteRecordNo(f, buf, amt, off);
    if (IsJournalPageImage(amt, off)) {
        const uint32_t pageNo = JournalRecordNo(f, off);
        if (IsPageNumber(pageNo, amt)) {
            f->scratch.resize(amt);
            if (!cipher.EncryptPage(pageNo, buf, f->scratch.data(), amt))
                return SQLITE_IOERR_WRITE;
            return f->real->pMethods->xWrite(f->real, f->scratch.data(), amt, off);
        }
    }
    return f->real->pMethods->xWrite(f->real, buf, amt, off);
}

// --- io methods -------------------------------------------------------------

int CipherClose(sqlite3_file* file)
{
    CipherFile* f = AsCipher(file);
    const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    f->~CipherFile();
    return rc;
}

int CipherRead(sqlite3_file* file, void* buf, int amt, sqlite3_int64 off)
{
    CipherFile* f = AsCipher(file);
    const PageCipher* cipher = CipherOf(f);
    if (!cipher || f->role == FileRole::Other)
        return f->real->pMethods->xRead(f->real, buf, amt, off);
    auto* bytes = static_cast<uint8_t*>(buf);
    return f->role == FileRole::MainDb ? DbRead(f, *cipher, bytes, amt, off)
                                       : JournalRead(f, *cipher, bytes, amt, off);
}

int CipherWrite(sqlite3_file* file, const void* buf, int amt, sqlite3_int64 off)
{
    CipherFile* f = AsCipher(file);
    const PageCipher* cipher = CipherOf(f);
    if (!cipher || f->role == FileRole::Other)
        return f->real->pMethods->xWrite(f->real, buf, amt, off);
    auto* bytes = static_cast<const uint8_t*>(buf);
    return f->role == FileRole::MainDb ? DbWrite(f, *cipher, bytes, amt, off)
                                       : JournalWrite(f, *cipher, bytes, amt, off);
}

bool EqualsNoCase(const char* a, std::string_view b)
{
    return a && sqlite3_strnicmp(a, b.data(), static_cast<int>(b.size())) == 0 &&
           a[b.size()] == '\0';
}

// Pragmas that would break a keyed file: a new page size (VACUUM would
// rewrite the pages under a size the cipher has no record of) and WAL (its
// frames are written past the cipher's page rules).
int FilterPragma(CipherFile* f, char** args)
{
    const char* name = args[1];
    const char* value = args[2];
    if (value && EqualsNoCase(name, "page_size")) {
        args[0] = sqlite3_mprintf("Pagesize cannot be changed for an encrypted database");
        return SQLITE_ERROR;
    }
    if (value && EqualsNoCase(name, "journal_mode") && EqualsNoCase(value, "wal")) {
        args[0] = sqlite3_mprintf("WAL journal mode is not available for encrypted databases");
        return SQLITE_ERROR;
    }
    return f->real->pMethods->xFileControl(f->real, SQLITE_FCNTL_PRAGMA, args);
}

int CipherFileControl(sqlite3_file* file, int op, void* arg)
{
    CipherFile* f = AsCipher(file);
    switch (op) {
    case kFcntlSetKey: {
        if (f->role != FileRole::MainDb)
            return SQLITE_MISUSE;
        const auto* key = static_cast<const KeyArgument*>(arg);
        std::shared_ptr<const PageCipher> cipher;
        if (key->length > 0)
            cipher = std::make_shared<const PageCipher>(
                std::string_view(static_cast<const char*>(key->key), key->length));
        f->codec->cipher = std::move(cipher);
        return SQLITE_OK;
    }
    case kFcntlIsKeyed:
        *static_cast<int*>(arg) = CipherOf(f) ? 1 : 0;
        return SQLITE_OK;
    case SQLITE_FCNTL_PRAGMA:
        if (f->role == FileRole::MainDb && CipherOf(f))
            return FilterPragma(f, static_cast<char**>(arg));
        break;
    default:
        break;
    }
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

#define DAX_FORWARD(name, signature, call)                                                         \
    int name signature                                                                             \
    {                                                                                              \
        sqlite3_file* real = AsCipher(file)->real;                                                 \
        return real->pMethods->call;                                                               \
    }

DAX_FORWARD(CipherTruncate, (sqlite3_file * file, sqlite3_int64 size), xTruncate(real, size))
DAX_FORWARD(CipherSync, (sqlite3_file * file, int flags), xSync(real, flags))
DAX_FORWARD(CipherFileSize, (sqlite3_file * file, sqlite3_int64* size), xFileSize(real, size))
DAX_FORWARD(CipherLock, (sqlite3_file * file, int level), xLock(real, level))
DAX_FORWARD(CipherUnlock, (sqlite3_file * file, int level), xUnlock(real, level))
DAX_FORWARD(CipherCheckReservedLock, (sqlite3_file * file, int* out), xCheckReservedLock(real, out))
DAX_FORWARD(CipherSectorSize, (sqlite3_file * file), xSectorSize(real))
DAX_FORWARD(CipherDeviceCharacteristics, (sqlite3_file * file), xDeviceCharacteristics(real))
DAX_FORWARD(CipherShmLock, (sqlite3_file * file, int offset, int n, int flags),
            xShmLock(real, offset, n, flags))
DAX_FORWARD(CipherShmUnmap, (sqlite3_file * file, int deleteFlag), xShmUnmap(real, deleteFlag))

#undef DAX_FORWARD

int CipherShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out)
{
    sqlite3_file* real = AsCipher(file)->real;
    return real->pMethods->xShmMap(real, region, size, extend, out);
}

void CipherShmBarrier(sqlite3_file* file)
{
    sqlite3_file* real = AsCipher(file)->real;
    real->pMethods->xShmBarrier(real);
}

// Version 2: shared memory for plaintext WAL files, but no xFetch, so SQLite
// never maps a file and reads ciphertext behind the cipher's back.
const sqlite3_io_methods kCipherMethods = {
    2,
    CipherClose,
    CipherRead,
    CipherWrite,
    CipherTruncate,
    CipherSync,
    CipherFileSize,
    CipherLock,
    CipherUnlock,
    CipherCheckReservedLock,
    CipherFileControl,
    CipherSectorSize,
    CipherDeviceCharacteristics,
    CipherShmMap,
    CipherShmLock,
    CipherShmBarrier,
    CipherShmUnmap,
    nullptr,
    nullptr,
};

FileRole RoleOf(int flags)
{
    if (flags & SQLITE_OPEN_MAIN_DB)
        return FileRole::MainDb;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL)
        return FileRole::MainJournal;
    return FileRole::Other;
}

int CipherOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* f = new (file) CipherFile();
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(CipherFile));
    f->role = RoleOf(flags);
    if (f->role == FileRole::MainDb) {
        f->codec = std::make_shared<Codec>();
    } else if (f->role == FileRole::MainJournal && name) {
        // The journal's database is already open through this VFS.
        if (sqlite3_file* db = sqlite3_database_file_object(name);
            db && db->pMethods == &kCipherMethods)
            f->codec = AsCipher(db)->codec;
    }

    const int rc = BaseVfs(vfs)->xOpen(BaseVfs(vfs), name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f->real->pMethods)
            f->real->pMethods->xClose(f->real);
        f->~CipherFile();
        file->pMethods = nullptr;
        return rc;
    }
    f->base.pMethods = &kCipherMethods;
    // SQLite makes its files 0644 less the umask; journals then copy the
    // database's mode.
    if (name && (flags & SQLITE_OPEN_CREATE))
        KeepPrivate(name);
    return SQLITE_OK;
}

int CipherDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    return BaseVfs(vfs)->xDelete(BaseVfs(vfs), name, syncDir);
}
int CipherAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return BaseVfs(vfs)->xAccess(BaseVfs(vfs), name, flags, out);
}
int CipherFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return BaseVfs(vfs)->xFullPathname(BaseVfs(vfs), name, size, out);
}
void* CipherDlOpen(sqlite3_vfs* vfs, const char* name)
{
    return BaseVfs(vfs)->xDlOpen(BaseVfs(vfs), name);
}
void CipherDlError(sqlite3_vfs* vfs, int size, char* out)
{
    BaseVfs(vfs)->xDlError(BaseVfs(vfs), size, out);
}
void (*CipherDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    return BaseVfs(vfs)->xDlSym(BaseVfs(vfs), handle, symbol);
}
void CipherDlClose(sqlite3_vfs* vfs, void* handle)
{
    BaseVfs(vfs)->xDlClose(BaseVfs(vfs), handle);
}
int CipherRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    return BaseVfs(vfs)->xRandomness(BaseVfs(vfs), size, out);
}
int CipherSleep(sqlite3_vfs* vfs, int micros)
{
    return BaseVfs(vfs)->xSleep(BaseVfs(vfs), micros);
}
int CipherCurrentTime(sqlite3_vfs* vfs, double* out)
{
    return BaseVfs(vfs)->xCurrentTime(BaseVfs(vfs), out);
}
int CipherGetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    return BaseVfs(vfs)->xGetLastError(BaseVfs(vfs), size, out);
}
int CipherCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    return BaseVfs(vfs)->xCurrentTimeInt64(BaseVfs(vfs), out);
}

int KeyFileControl(sqlite3* db, const char* schema, int op, void* arg)
{
    sqlite3_vfs* vfs = nullptr;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs ||
        std::strcmp(vfs->zName, kCipherVfsName) != 0)
        return SQLITE_MISUSE;
    return sqlite3_file_control(db, schema, op, arg);
}

} // namespace

int RegisterCipherVfs()
{
    static std::once_flag once;
    static int result = SQLITE_ERROR;
    static sqlite3_vfs vfs;
    std::call_once(once, [] {
        // Before SQLite starts: its allocation counters take one mutex of
        // the process on every allocation of every connection, and nothing
        // here reads them.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        if (!base)
            return;
        vfs = sqlite3_vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(CipherFile)) + base->szOsFile;
        vfs.mxPathname = base->mxPathname;
        vfs.zName = kCipherVfsName;
        vfs.pAppData = base;
        vfs.xOpen = CipherOpen;
        vfs.xDelete = CipherDelete;
        vfs.xAccess = CipherAccess;
        vfs.xFullPathname = CipherFullPathname;
        vfs.xDlOpen = CipherDlOpen;
        vfs.xDlError = CipherDlError;
        vfs.xDlSym = CipherDlSym;
        vfs.xDlClose = CipherDlClose;
        vfs.xRandomness = CipherRandomness;
        vfs.xSleep = CipherSleep;
        vfs.xCurrentTime = CipherCurrentTime;
        vfs.xGetLastError = CipherGetLastError;
        vfs.xCurrentTimeInt64 = CipherCurrentTimeInt64;
        result = sqlite3_vfs_register(&vfs, 0);
    });
    return result;
}

int CipherKeyDatabase(sqlite3* db, const char* schema, const void* key, int keyLength)
{
    if (!db || (keyLength > 0 && !key))
        return SQLITE_MISUSE;
    KeyArgument argument{key, std::max(keyLength, 0)};
    return KeyFileControl(db, schema ? schema : "main", kFcntlSetKey, &argument);
}

bool IsCipherKeyed(sqlite3* db, const char* schema)
{
    int keyed = 0;
    return KeyFileControl(db, schema ? schema : "main", kFcntlIsKeyed, &keyed) == SQLITE_OK &&
           keyed == 1;
}
