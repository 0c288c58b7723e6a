// dax_stored_shops <program folder>: prints the trade shops stored in the
// folder's system database, one "nick<TAB>status" line each, reading it
// through the database layer with the key of the folder's daxClient.ini.
// Exit code 2 when the database cannot be opened.

#include "common/AppUserList.h"
#include "common/TextConversion.h"
#include "db/AppUserStore.h"
#include "db/DatabaseKey.h"
#include "db/SystemDB.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dax_stored_shops <program folder>\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    LoadDatabaseKeySetting(folder / "daxClient.ini");
    CSystemDB db;
    if (OpenSystemDatabase(db, (folder / "daxsystem.db").wstring()) != 1)
        return 2;
    for (const StoredAppUser& user : LoadStoredAppUsers(db, kAppTypeTradeShop))
        std::printf("%s\t%d\n", WideToUtf8A(user.session.nick).c_str(), user.status);
    return 0;
}
