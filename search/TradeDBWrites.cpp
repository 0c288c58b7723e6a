#include "search/TradeDBWrites.h"

#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"

#include <memory>
#include <mutex>
#include <sqlite3.h>

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One transaction of bound statements on the connection.
class CBoundWrite {
public:
    explicit CBoundWrite(CSQLite3DBEx& db) : m_db(db), m_lock(db.StatementLock())
    {
        m_open = db.isOpen() && Exec("begin immediate transaction;");
    }
    ~CBoundWrite()
    {
        if (m_open)
            Exec("rollback;");
    }
    bool IsOpen() const { return m_open; }

    Statement Prepare(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db.handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            Fail(sql.c_str());
        return Statement(statement);
    }
    /// Binds the texts to parameters 1, 2, ... and runs the statement once.
    bool Run(sqlite3_stmt* statement, std::initializer_list<const std::string*> values)
    {
        if (!statement)
            return false;
        sqlite3_reset(statement);
        int index = 1;
        for (const std::string* value : values)
            sqlite3_bind_text(statement, index++, value->data(), static_cast<int>(value->size()),
                              SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_DONE)
            return true;
        Fail(sqlite3_sql(statement));
        return false;
    }
    bool Commit()
    {
        if (!m_open || !Exec("commit;"))
            return false;
        m_open = false;
        return true;
    }

private:
    bool Exec(const char* sql)
    {
        if (sqlite3_exec(m_db.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        Fail(sql);
        return false;
    }
    void Fail(const char* sql) const
    {
        LogError("trade write failed: %s (%s)", sqlite3_errmsg(m_db.handle()), sql ? sql : "");
    }

    CSQLite3DBEx& m_db;
    std::lock_guard<std::recursive_mutex> m_lock;
    bool m_open = false;
};

bool SetBuyerNickWhere(CSQLite3DBEx& db, const char* condition, const std::wstring& nick,
                       const std::wstring& key)
{
    CBoundWrite write(db);
    if (!write.IsOpen())
        return false;
    const std::string nickUtf8 = WideToUtf8A(nick);
    const std::string keyUtf8 = WideToUtf8A(key);
    for (const char* table : {"tradeorder", "trade"}) {
        Statement statement =
            write.Prepare(std::string("update ") + table + " set buyer_nick=?1 where " + condition);
        if (!write.Run(statement.get(), {&nickUtf8, &keyUtf8}))
            return false;
    }
    return write.Commit();
}

} // namespace

std::wstring CustomFieldAssignment(int field, std::wstring_view text)
{
    return L"custom" + std::to_wstring(field) + L"=" + SqlQuote(text);
}

bool UpdateTradeColumn(CSQLite3DBEx& db, std::wstring_view assignment,
                       const std::vector<std::wstring>& tids,
                       const std::function<void(size_t done)>& progress)
{
    CBoundWrite write(db);
    if (!write.IsOpen())
        return false;
    Statement statement =
        write.Prepare("update trade set " + WideToUtf8A(assignment) + " where tid=?1;");
    for (size_t i = 0; i < tids.size(); ++i) {
        const std::string tid = WideToUtf8A(tids[i]);
        if (!write.Run(statement.get(), {&tid}))
            return false;
        if (progress)
            progress(i + 1);
    }
    return write.Commit();
}

bool SetBuyerNickOfTrade(CSQLite3DBEx& db, const std::wstring& nick, const std::wstring& tid)
{
    return SetBuyerNickWhere(db, "tid=?2;", nick, tid);
}

bool SetBuyerNickOfOpenUid(CSQLite3DBEx& db, const std::wstring& nick, const std::wstring& uid)
{
    if (uid.empty())
        return false;
    // substr from the end compares the suffix as it stands: '_' and '%' in a
    // uid are plain characters here, unlike in a like pattern.
    return SetBuyerNickWhere(db, "substr(buyer_nick, -length(?2))=?2;", nick, L"[" + uid + L"]");
}
