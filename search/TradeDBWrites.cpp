/*
 * Changes local trade rows, with each operation wrapped in one CWriteTransaction that ends in
 * Commit. A failed statement returns before Commit, so the transaction object undoes what ran
 * earlier in that operation. A trade id that matches no row is not an error.
 */
#include "search/TradeDBWrites.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/BoundStatement.h"

namespace {

// The condition is pasted into the SQL, so it must be program text; it has to name the key as ?2
// because ?1 is the nick.
bool SetBuyerNickWhere(CSQLite3DBEx& db, const char* condition, const std::wstring& nick,
                       const std::wstring& key)
{
    CWriteTransaction write(db);
    for (const char* table : {"tradeorder", "trade"}) {
        sqlite3_stmt* statement =
            write.Prepare(std::string("update ") + table + " set buyer_nick=?1 where " + condition);
        if (write.Run(statement, {nick, key}) < 0)
            return false;
    }
    return write.Commit();
}

} // namespace

std::wstring CustomFieldAssignment(int field, std::wstring_view text)
{
    // Field 2 with the text it's gives custom2='it''s'.
    return L"custom" + std::to_wstring(field) + L"=" + SqlQuote(text);
}

bool UpdateTradeColumn(CSQLite3DBEx& db, std::wstring_view assignment,
                       const std::vector<std::wstring>& tids,
                       const std::function<void(size_t done)>& progress)
{
    CWriteTransaction write(db);
    sqlite3_stmt* statement =
        write.Prepare("update trade set " + WideToUtf8A(assignment) + " where tid=?1;");
    for (size_t i = 0; i < tids.size(); ++i) {
        if (write.Run(statement, {tids[i]}) < 0)
            return false;
        // Progress is reported inside the open transaction, so rows already counted are still
        // undone if a later one fails.
        if (progress)
            progress(i + 1);
    }
    return write.Commit();
}

bool StoreAcceptedSellerMemo(CSQLite3DBEx& db, const std::wstring& tid, const std::wstring& memo,
                             bool append, int flag)
{
    CWriteTransaction write(db);
    if (!memo.empty()) {
        // In SQLite, NULL || text is NULL, so without coalesce an append to an unset memo would
        // store nothing.
        sqlite3_stmt* statement =
            write.Prepare(append ? "update trade set seller_memo=coalesce(seller_memo,'')||?2 "
                                   "where tid=?1;"
                                 : "update trade set seller_memo=?2 where tid=?1;");
        if (write.Run(statement, {tid, memo}) < 0)
            return false;
    }
    // 0 is a real flag (gray), so only negative values mean unchanged.
    if (flag >= 0) {
        sqlite3_stmt* statement = write.Prepare("update trade set seller_flag=?2 where tid=?1;");
        if (write.Run(statement, {tid, flag}) < 0)
            return false;
    }
    return write.Commit();
}

bool SetBuyerNickOfTrade(CSQLite3DBEx& db, const std::wstring& nick, const std::wstring& tid)
{
    return SetBuyerNickWhere(db, "tid=?2;", nick, tid);
}

bool SetBuyerNickOfOpenUid(CSQLite3DBEx& db, const std::wstring& nick, const std::wstring& uid)
{
    // An empty uid would look for the suffix "[]". For the uid "ab" the key is "[ab]", compared
    // with the last 4 characters of buyer_nick.
    if (uid.empty())
        return false;
    // substr from the end compares the suffix as it stands: '_' and '%' in a
    // uid are plain characters here, unlike in a like pattern.
    return SetBuyerNickWhere(db, "substr(buyer_nick, -length(?2))=?2;", nick, L"[" + uid + L"]");
}
