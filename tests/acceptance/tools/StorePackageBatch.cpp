// dax_store_package_batch <program folder> [seller nick]: writes into the
// folder's trade database (created when missing, with the key of the folder's
// daxClient.ini) one batch built now, "验收批次", with two live packages not
// yet shipped or printed, as package building leaves them: package n carries
// sub-order "T<n>-1" of trade "T<n>" (the trades of dax_write_trade_fixture),
// one piece of the goods "手工皂<n>号 O'Neil".
// Given a seller nick, the packages are that shop's, their waybills applied
// for under its account, and name their trades in tidex, so they can be
// consigned or removed. Prints the batch id. Exit code 2 when the
// database cannot be opened or written.

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/TidOidMap.h"
#include "db/UserTradeDB.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: dax_store_package_batch <program folder> [seller nick]\n");
        return 1;
    }
    const std::wstring seller = argc == 3 ? Utf8ToWide(argv[2]) : std::wstring();
    UseProgramFolder(argv[1]);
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
        CTidOidMap map;
        if (!seller.empty())
            map.AddOid(L"T" + n, L"T" + n + L"-1");
        const std::wstring tidex = seller.empty() ? std::wstring() : map.ToJson();
        if (db.ExecInsertWide(
                L"insert into packageinfo(dbflag,type,batch_id,packagecode,"
                L"waybill_code,cp_code,expressname,cainiao_username,seller_nick,receiver_name,"
                L"receiver_state,tid,oids,tidex,oidcount,titles,nums,goods_num,is_consign,"
                L"is_express_print,is_invoice_print,consign_time,"
                L"express_print_time,invoice_print_time) values(0,0," +
                std::to_wstring(batch) + L",'PK" + n + L"','ZT" + n +
                L"','ZTO',"
                L"'中通'," +
                SqlQuote(seller) + L"," + SqlQuote(seller) + L",'张*','北京','T" + n + L"','T" + n +
                L"-1'," + SqlQuote(tidex) + L",1," + SqlQuote(L"手工皂" + n + L"号 O'Neil") +
                L",'1',1,0,0,0,'','','');") <= 0)
            return 2;
    }
    std::printf("%d\n", batch);
    return 0;
}
