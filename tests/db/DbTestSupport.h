#pragma once

// Helpers of the database tests: a temporary root folder for the account
// databases, log capture, raw file access, rows as text.

#include "db/DatabaseFolders.h"
#include "db/SQLite3DBEx.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace daxtest {

// Each test gets its own root folder for the account databases.
class DatabaseFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = MakeTempDir("db");
        SetDatabaseRootFolder(m_root);
    }
    void TearDown() override
    {
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_root);
    }
    std::filesystem::path m_root;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path FixturePath(const char* name)
{
    return TestDataDir() / "cipher" / name;
}

/// The rows of the select, fields joined by "|"; NULL as "<null>".
inline std::vector<std::string> JoinedRows(CSQLite3DBEx& db, const std::string& sql)
{
    std::vector<std::string> rows;
    CppSQLite3Table table = db.GetTable(sql);
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        std::string text;
        for (int i = 0; i < table.numFields(); ++i)
            text += (i ? "|" : "") + std::string(table.getStringField(i, "<null>"));
        rows.push_back(text);
    }
    return rows;
}

/// The passphrase the reference fixtures were made with.
inline const std::string kFixturePassphrase = "TestKey-0123456789abcdefghij";

} // namespace daxtest
