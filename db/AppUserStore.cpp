/*
 * Reads shop accounts from the appuser table into structs, and writes a changed status to both the
 * table and the in-memory account list.
 */
#include "db/AppUserStore.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"

std::vector<StoredAppUser> LoadStoredAppUsers(CSystemDB& db, int appType)
{
    std::vector<StoredAppUser> users;
    CppSQLite3Table rows =
        db.GetTable("select username,session,userid,refreshtoken,status,login_lasttime from "
                    "appuser where apptype=" +
                    std::to_string(appType) + " order by id");
    for (int i = 0; i < rows.numRows(); ++i) {
        rows.setRow(i);
        StoredAppUser user;
        user.session.appType = appType;
        // The indexes follow the column order of the select, where username becomes the nick.
        user.session.nick = Utf8ToWide(rows.getStringField(0));
        user.session.session = Utf8ToWide(rows.getStringField(1));
        user.session.userId = Utf8ToWide(rows.getStringField(2));
        user.session.refreshToken = Utf8ToWide(rows.getStringField(3));
        // A null status counts as active.
        user.status = rows.getIntField(4, kAppUserActive);
        user.session.loginLastTime = Utf8ToWide(rows.getStringField(5));
        users.push_back(std::move(user));
    }
    return users;
}

int SetAppUserStatus(CSystemDB& db, CAppUserList& users, const std::wstring& nick, int status)
{
    // Any value but active becomes paused, so 5 is stored as 0, and table and list receive the
    // same value.
    const int stored = status == kAppUserActive ? kAppUserActive : kAppUserPaused;
    // The nick is quoted because it may hold an apostrophe. The apptype condition leaves an
    // account of the same name under another type unchanged.
    const int result = db.ExecDMLWide(L"update appuser set status=" + std::to_wstring(stored) +
                                      L" where username=" + SqlQuote(nick) + L" and apptype=" +
                                      std::to_wstring(kAppTypeTradeShop));
    users.SetAppUserListStatus(nick, stored);
    return result;
}
