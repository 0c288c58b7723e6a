// dax_gift_rows <program folder> bind <authorisation string>: stores the gift
// site account's authorisation string in the folder's gift database (created
// when missing, with the key of the folder's daxClient.ini) before the
// program starts, as a binding made earlier leaves it.
// dax_gift_rows <program folder> express <code> <name> <goods code> <goods
// name>: stores that default express and gift goods (3.00 and 1.50 yuan).
// dax_gift_rows <program folder> defaults: prints the default sender
// ("sender<TAB>name<TAB>mobile") and express ("express<TAB>code<TAB>goods
// code") lines of the rows that exist.
// dax_gift_rows <program folder> packages: prints the gift parcels, one
// "tids<TAB>express code<TAB>goods code<TAB>waybill<TAB>state" line each in
// id order. Exit code 2 when the database cannot be opened or written.

#include "common/TextConversion.h"
#include "db/GiftDB.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string mode = argc >= 3 ? argv[2] : "";
    if (!(argc == 4 && mode == "bind") && !(argc == 7 && mode == "express") &&
        !(argc == 3 && (mode == "defaults" || mode == "packages"))) {
        std::fprintf(stderr, "usage: dax_gift_rows <program folder> bind <text> | express <code> "
                             "<name> <goods code> <goods name> | defaults | packages\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CGiftDB db;
    if (!db.OpenOnce(L"tbgift", 102))
        return 2;
    if (mode == "bind") {
        db.SetUserConfig(L"TB", 1, Utf8ToWide(argv[3]), 0);
        return db.GetGiftAuthString() == Utf8ToWide(argv[3]) ? 0 : 2;
    }
    if (mode == "express") {
        GiftExpressInfo express;
        express.express_code = Utf8ToWide(argv[3]);
        express.express_name = Utf8ToWide(argv[4]);
        express.goods_code = Utf8ToWide(argv[5]);
        express.goods_name = Utf8ToWide(argv[6]);
        express.express_price = 300;
        express.goods_price = 150;
        db.SetDefaultExpress(express);
        return db.GetDefaultExpress(express) > 0 ? 0 : 2;
    }
    if (mode == "defaults") {
        SenderInfo sender;
        if (db.GetDefaultSender(sender) > 0)
            std::printf("sender\t%s\t%s\n", WideToUtf8A(sender.sender_name).c_str(),
                        WideToUtf8A(sender.sender_mobile).c_str());
        GiftExpressInfo express;
        if (db.GetDefaultExpress(express) > 0)
            std::printf("express\t%s\t%s\n", WideToUtf8A(express.express_code).c_str(),
                        WideToUtf8A(express.goods_code).c_str());
        return 0;
    }
    CppSQLite3Query rows =
        db.ExecQuery("select tids,express_code,goods_code,waybill_code,consign_status from package "
                     "order by id;");
    for (; !rows.eof(); rows.nextRow())
        std::printf("%s\t%s\t%s\t%s\t%s\n", rows.getStringField(0), rows.getStringField(1),
                    rows.getStringField(2), rows.getStringField(3), rows.getStringField(4));
    return 0;
}
