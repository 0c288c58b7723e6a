// Any bytes as a database file, damaged or foreign, opened through the
// program's cipher VFS: once keyed, as the program opens its own files (the
// page cipher over every page read), and once plain. A keyed file that opens
// is then written to, so that the rollback journal and the encryption of
// new pages run over the damaged structure too.

#include "db/CppSQLite3.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The passphrase of the reference files among the seeds.
const std::string kPassphrase = "TestKey-0123456789abcdefghij";

const std::string& FilePath()
{
    static const std::string path = MakePrivateFolder("fuzz_cipher_database") + "/trade.db";
    return path;
}

// The file holds the bytes and no journal of an earlier input lies beside it.
bool WriteFile(const uint8_t* data, size_t size)
{
    std::remove((FilePath() + "-journal").c_str());
    return WriteInputFile(FilePath(), data, size);
}

void ReadAll(CppSQLite3DB& db)
{
    db.getTable("pragma integrity_check;");
    CppSQLite3Table tables = db.getTable("select name from sqlite_master where type='table';");
    for (int row = 0; row < tables.numRows() && row < 8; ++row) {
        tables.setRow(row);
        std::string name = tables.getStringField(0);
        std::string quoted = "\"";
        for (const char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        db.getTable(("select * from " + quoted + "\" limit 50;").c_str());
    }
}

void Open(const std::string& passphrase, bool write)
{
    try {
        CppSQLite3DB db;
        db.open(FilePath().c_str());
        db.key(passphrase);
        ReadAll(db);
        if (write) {
            // The journal is still written, only not flushed to the disk.
            db.execDML("pragma synchronous=off;");
            db.execDML("begin; create table if not exists fuzz_written(b blob);"
                       "insert into fuzz_written values(randomblob(3000)); commit;");
            ReadAll(db);
        }
    } catch (const CppSQLite3Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteFile(data, size))
        return 0;
    Open(kPassphrase, true);
    if (!WriteFile(data, size))
        return 0;
    Open("", false);
    return 0;
}
