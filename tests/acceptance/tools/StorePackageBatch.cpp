// dax_store_package_batch <program folder>: writes into the folder's trade
// database (created when missing, with the key of the folder's daxClient.ini)
// one batch built now, "验收批次", with two live packages not yet shipped or
// printed, as package building leaves them. Prints the batch id. Exit code 2
// when the database cannot be opened or written.

#include "common/TimeTexts.h"
#include "db/DatabaseFolders.h"
#include "db/DatabaseKey.h"
#include "db/UserTradeDB.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dax_store_package_batch <program folder>\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    LoadDatabaseKeySetting(folder / "daxClient.ini");
    SetDatabaseRootFolder(folder);
    CUserTradeDB db;
    if (!db.OpenOnce(L"tbtrade", 1))
        return 2;
    const std::wstring now = FormatNowPlusSeconds(0);
    const int batch = db.ExecInsertWide(
        L"insert into batchpackage(dbflag,name,created,desc,oidcount,goodsnum,packagecount,"
        L"expressname,express_print_time,invoice_print_time,consign_time) values(0,'验收批次','" +
        now + L"','<TextBlock>两个包裹</TextBlock>',2,2,2,'中通','','','');");
    if (batch <= 0)
        return 2;
    for (int i = 1; i <= 2; ++i) {
        const std::wstring n = std::to_wstring(i);
        if (db.ExecInsertWide(L"insert into packageinfo(dbflag,type,batch_id,packagecode,"
                              L"waybill_code,expressname,receiver_name,receiver_state,tid,oids,"
                              L"tidex,oidcount,goods_num,is_consign,is_express_print,"
                              L"is_invoice_print,consign_time,express_print_time,"
                              L"invoice_print_time) values(0,0," +
                              std::to_wstring(batch) + L",'PK" + n + L"','ZT" + n +
                              L"','中通','张*','北京','T" + n + L"','T" + n +
                              L"-1','',1,1,0,0,0,'','','');") <= 0)
            return 2;
    }
    std::printf("%d\n", batch);
    return 0;
}
