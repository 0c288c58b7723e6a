/*
 * Saves one short title by reading the stored one and then inserting, updating or leaving it.
 * SaveShortTitle holds the statement lock from the open check to the last write, so other code
 * that takes this lock cannot change the row in between. Bound compiles a statement and binds its
 * texts, RunOnce steps one that writes, and the Statement pointer finalizes it on every way out.
 */
#include "goods/ShortTitleStore.h"

#include "common/Log.h"
#include "common/TextConversion.h"

#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Compiles the statement with the texts bound to ?1, ?2, ...; null on failure.
Statement Bound(sqlite3* db, const char* sql, std::initializer_list<const std::string*> values)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        // SQLite leaves the pointer null after a failed compile, and finalizing null does nothing.
        sqlite3_finalize(raw);
        LogError("short title statement cannot be compiled: %s", sqlite3_errmsg(db));
        return nullptr;
    }
    Statement statement(raw);
    int index = 1;
    // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it copy the bytes, so the statement
    // does not depend on how long the strings live.
    for (const std::string* value : values)
        sqlite3_bind_text(raw, index++, value->data(), static_cast<int>(value->size()),
                          SQLITE_TRANSIENT);
    return statement;
}

bool RunOnce(sqlite3* db, const char* sql, std::initializer_list<const std::string*> values)
{
    Statement statement = Bound(db, sql, values);
    if (!statement)
        return false;
    // An insert or update returns no rows, so any result but SQLITE_DONE is a failure.
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        LogError("short title cannot be stored: %s", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

} // namespace

ShortTitleSave SaveShortTitle(CSQLite3DBEx& db, const std::wstring& numIid,
                              const std::wstring& shortTitle)
{
    std::lock_guard guard(db.StatementLock());
    if (!db.isOpen())
        return ShortTitleSave::Failed;
    sqlite3* handle = db.handle();
    const std::string id = WideToUtf8A(numIid);
    const std::string title = WideToUtf8A(shortTitle);

    Statement lookup = Bound(handle, "select sub_title from sub_title where num_iid=?1;", {&id});
    if (!lookup)
        return ShortTitleSave::Failed;
    std::optional<std::string> stored;
    const int rc = sqlite3_step(lookup.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(lookup.get(), 0));
        // A null title reads as empty text, which keeps it apart from a missing row, where stored
        // has no value. Saving an empty title over a null one is therefore Unchanged.
        stored = text ? std::string(text) : std::string();
    } else if (rc != SQLITE_DONE) {
        LogError("short title cannot be read: %s", sqlite3_errmsg(handle));
        return ShortTitleSave::Failed;
    }
    // A select that stopped at a row is still active; this ends its read before the write below.
    lookup.reset();

    if (!stored)
        return RunOnce(handle, "insert into sub_title(num_iid,sub_title) values(?1,?2);",
                       {&id, &title})
                   ? ShortTitleSave::Inserted
                   : ShortTitleSave::Failed;
    if (*stored == title)
        return ShortTitleSave::Unchanged;
    // The numbers tie the texts to their places: ?2 comes first in the statement but is still the
    // second value, the title.
    return RunOnce(handle, "update sub_title set sub_title=?2 where num_iid=?1;", {&id, &title})
               ? ShortTitleSave::Updated
               : ShortTitleSave::Failed;
}
