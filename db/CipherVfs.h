#pragma once

// The SQLite VFS that encrypts database files with the page cipher. It sits
// over the platform's default VFS: every database of the program is opened
// through it, and a file stays plaintext until its connection keys it.
//
// What is encrypted: the pages of a keyed database file and the page images
// of its rollback journal (record headers and checksums stay plain; the
// checksum covers the plaintext). Keyed databases refuse WAL and page-size
// changes; connections keep temporary storage in memory, so temporary files
// never hold plaintext pages. The VFS has no xFetch, so SQLite never memory-
// maps a file and always reads through the cipher.

struct sqlite3;

/// The name under which the VFS is registered (not as the default VFS).
constexpr const char* kCipherVfsName = "dax-aes128cbc";

/// Registers the VFS once, and before that turns SQLite's allocation
/// counters off when SQLite has not started yet; safe from any thread.
/// Returns an SQLite code.
int RegisterCipherVfs();

/// Keys the file of `schema` ("main") on an open connection with a
/// passphrase (its bytes as given, at most 32 used). An empty passphrase
/// leaves the file plaintext. The key is not checked here: a wrong key shows
/// as SQLITE_NOTADB on first access. Returns an SQLite code.
int CipherKeyDatabase(sqlite3* db, const char* schema, const void* key, int keyLength);

/// Whether the file of `schema` is keyed.
bool IsCipherKeyed(sqlite3* db, const char* schema);
