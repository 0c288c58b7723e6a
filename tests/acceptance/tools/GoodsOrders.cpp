// The goods report's scenario data in a program folder's trade database,
// through the program's own database layer and the key of the folder's
// daxClient.ini:
//   dax_goods_orders <program folder> write <shop> [sale time]   stores the
//       goods test sub-orders (items 1001-1004, trades T1-T5), those of shop
//       店A under the given nick, every trade sold (and paid) at the time when
//       one is given ("YYYY-MM-DD hh:mm:ss"); run it before the program starts
//   dax_goods_orders <program folder> titles         prints the stored short
//       titles, one "num_iid<TAB>sub_title" line each, by num_iid
// Exit codes: 1 usage, 2 when the database cannot be opened or written.

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "tests/acceptance/tools/ProgramFolder.h"
#include "tests/goods/GoodsOrderFixture.h"

#include <cstdio>
#include <cstring>

namespace {

bool Write(CSQLite3DBEx& db, const std::wstring& shop, const std::wstring& saleTime)
{
    for (daxtest::GoodsOrderLine line : daxtest::kGoodsOrderLines) {
        if (std::wcscmp(line.sellerNick, L"店A") == 0)
            line.sellerNick = shop.c_str();
        if (!saleTime.empty())
            line.created = saleTime.c_str();
        if (!daxtest::StoreGoodsOrderLine(db, line))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool write = (argc == 4 || argc == 5) && std::strcmp(argv[2], "write") == 0;
    const bool titles = argc == 3 && std::strcmp(argv[2], "titles") == 0;
    if (!write && !titles) {
        std::fprintf(stderr, "usage: dax_goods_orders <program folder> write <shop> [sale time]"
                             " | titles\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CUserTradeDB db;
    if (!db.OpenOnce(L"tbtrade", 1))
        return 2;
    if (write)
        return Write(db, Utf8ToWide(argv[3]), argc == 5 ? Utf8ToWide(argv[4]) : std::wstring()) ? 0
                                                                                                : 2;
    CppSQLite3Table table =
        db.GetTable("select num_iid,sub_title from sub_title order by num_iid;");
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        std::printf("%s\t%s\n", table.getStringField(0, ""), table.getStringField(1, ""));
    }
    return 0;
}
