/*
 * Generates a year of trades, sub-orders, packages, batches and log rows in a keyed SQLite file
 * and keeps the file for later runs. CachedScaleTradeDB looks the file up by shape and schema
 * hash; if it is missing, CreateScaleTradeDBFile opens and keys a new database, creates the schema
 * and lets WriteScaleTradeDB fill it. That loop hands each row number, with a package number or 0,
 * to MakeRow and binds the result to prepared inserts. Values come from hashing the row number
 * with a salt, not from a running random stream, so equal shapes give equal rows. A failed write
 * throws, which leaves the unfinished file under its partial name.
 */
#include "bench/scale/ScaleTradeDB.h"

#include "bench/TradeRowInserts.h"
#include "db/DatabaseKey.h"
#include "db/OperLogType.h"
#include "db/TradeDBSchema.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace daxbench {

namespace {

// Raised whenever the written content changes, so older cached files are
// not taken for the new ones.
constexpr int kGeneratorRevision = 1;
// Also the step between progress calls. A year of 1,000,000 trades is written in 50 transactions.
constexpr int kTradesPerTransaction = 20000;
constexpr int kYearSeconds = 365 * 86400;

// Scrambles the bits so that neighbouring inputs give unrelated outputs. It keeps no state and
// relies on unsigned wraparound, so a row can be made without making those before it.
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

/// A number in [0, n) drawn for row `i` and purpose `salt`.
int Pick(long long i, int salt, int n)
{
    // The salts in use stay below 131, so two different pairs of row and salt never hash the same
    // input. A new purpose needs a salt of its own, or its draws would follow those of another. n
    // must be above zero.
    return static_cast<int>(Mix(static_cast<uint64_t>(i) * 131 + salt) % static_cast<uint64_t>(n));
}

// "2025-01-01 00:00:00" plus seconds, in the calendar of 2025 onwards.
std::wstring DateTimeAfterNewYear(long long seconds)
{
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long long days = seconds / 86400;
    const int daySeconds = static_cast<int>(seconds % 86400);
    int year = 2025;
    // Takes off whole years. Shipping and end times are added to late December trades and can pass
    // the year's end: 31,536,000 seconds are 365 days, which leaves day 0 of 2026, printed as
    // 2026-01-01.
    for (;;) {
        const int yearDays = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
        if (days < yearDays)
            break;
        days -= yearDays;
        ++year;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int month = 0;
    // The days left are fewer than the year has, so the loop breaks before month reaches 12. Day
    // 59 of 2025 loses 31 and then 28, leaving 0 in the third month: March 1.
    for (; month < 12; ++month) {
        const int length = kMonthDays[month] + (month == 1 && leap ? 1 : 0);
        if (days < length)
            break;
        days -= length;
    }
    wchar_t text[32];
    std::swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d:%02d", year, month + 1,
                  static_cast<int>(days) + 1, daySeconds / 3600, daySeconds / 60 % 60,
                  daySeconds % 60);
    return text;
}

// Spreads the trades evenly and in rising order over the year. With 1,000,000 trades they are
// about 31.5 seconds apart, so row 1 falls at second 31; with 50,000 it falls at second 630. The
// product passes the range of int, hence the wider type.
long long CreatedSeconds(int i, int trades)
{
    return static_cast<long long>(i) * kYearSeconds / trades;
}

// The length of each table goes into Pick, so adding an entry changes the draws of existing rows
// too. The cache key does not cover the tables; raise kGeneratorRevision after such a change.
constexpr std::array kSurnames = {L"张", L"王", L"李", L"赵", L"刘", L"陈", L"杨",
                                  L"黄", L"周", L"吴", L"徐", L"孙", L"马", L"朱",
                                  L"胡", L"郭", L"何", L"林", L"罗", L"高"};
constexpr std::array kGivenNames = {
    L"伟", L"芳", L"娜",   L"秀英", L"敏", L"静",   L"丽",   L"强", L"磊",   L"军",
    L"洋", L"勇", L"艳",   L"杰",   L"娟", L"涛",   L"明",   L"超", L"秀兰", L"霞",
    L"平", L"刚", L"桂英", L"文",   L"华", L"建国", L"晓东", L"雪", L"婷婷", L"子涵"};

struct Place {
    const wchar_t* state;
    const wchar_t* city;
    const wchar_t* district;
    const wchar_t* town;
};
constexpr std::array<Place, 12> kPlaces = {{
    {L"浙江省", L"杭州市", L"西湖区", L"文新街道"},
    {L"江苏省", L"南京市", L"鼓楼区", L"华侨路街道"},
    {L"广东省", L"深圳市", L"南山区", L"粤海街道"},
    {L"上海", L"上海市", L"浦东新区", L"张江镇"},
    {L"北京", L"北京市", L"朝阳区", L"望京街道"},
    {L"四川省", L"成都市", L"武侯区", L"玉林街道"},
    {L"湖北省", L"武汉市", L"洪山区", L"关山街道"},
    {L"山东省", L"青岛市", L"市南区", L"八大关街道"},
    {L"福建省", L"厦门市", L"思明区", L"鹭江街道"},
    {L"河南省", L"郑州市", L"金水区", L"花园路街道"},
    {L"陕西省", L"西安市", L"雁塔区", L"小寨路街道"},
    {L"新疆维吾尔自治区", L"乌鲁木齐市", L"天山区", L"解放南路街道"},
}};
constexpr std::array kStreets = {L"文一西路", L"中山路", L"人民大道", L"解放路",  L"建设路",
                                 L"和平街",   L"长江路", L"学院路",   L"科技园路"};

struct Item {
    const wchar_t* title;
    const wchar_t* sku;
    const wchar_t* price;
};
// The stored query in the search benchmark looks for 纯棉, found in the first title, and for the
// provinces of the first two places. Removing any of these changes what that query matches. Prices
// are text here and are parsed when the fee is worked out.
constexpr std::array<Item, 10> kItems = {{
    {L"夏季新款纯棉短袖T恤男士宽松", L"颜色分类:白色;尺码:XL", L"49.00"},
    {L"休闲裤男直筒宽松百搭", L"颜色分类:黑色;尺码:32", L"89.00"},
    {L"帆布鞋女低帮小白鞋", L"颜色分类:米白;尺码:38", L"69.90"},
    {L"加厚珊瑚绒毯子冬季午睡毯", L"颜色分类:灰色;规格:150x200cm", L"59.00"},
    {L"不锈钢保温杯大容量 500ml", L"颜色分类:星空蓝", L"39.90"},
    {L"儿童书包小学生减负护脊", L"颜色分类:粉色;尺码:中号", L"129.00"},
    {L"无线蓝牙耳机降噪运动", L"颜色分类:白色", L"199.00"},
    {L"真丝枕套 100% 桑蚕丝", L"颜色分类:香槟金;规格:48x74cm", L"158.00"},
    {L"厨房收纳置物架多层", L"颜色分类:三层;材质:碳钢", L"45.50"},
    {L"手机壳 适用 iPhone 15 防摔", L"颜色分类:透明;型号:15 Pro", L"19.90"},
}};
constexpr std::array kSellerMemos = {L"送小礼品", L"顺丰到付,已联系买家", L"换货:尺码 L 换 XL",
                                     L"缺货,等补货后发", L"老客户,包装加固"};
constexpr std::array kBuyerMessages = {L"请尽快发货,谢谢!", L"不要放快递柜", L"发顺丰可以补运费吗",
                                       L"礼物,不要放发票", L"周末送货"};

// The flags drive the rest of the row: paid gives a payment time and a received amount, shipped
// gives a shipping time and makes the trade eligible for a package.
struct TradeState {
    const wchar_t* status;
    bool paid;
    bool shipped;
};

// The newest trades wait to be paid or shipped; older ones are on the way,
// finished or closed.
TradeState StateOf(int i, int trades)
{
    const long long age = kYearSeconds - CreatedSeconds(i, trades);
    // One roll serves all the branches below, so the thresholds are cumulative, and a trade that
    // misses one branch keeps its roll for the next.
    const int roll = Pick(i, 1, 100);
    if (age < 86400 / 4 && roll < 30)
        return {L"WAIT_BUYER_PAY", false, false};
    // Four days cover about 10,959 of 1,000,000 trades. Those from the last six hours arrive here
    // only with a roll of 30 or more, as the lower ones are unpaid.
    if (age < 4 * 86400)
        return roll < 92 ? TradeState{L"WAIT_SELLER_SEND_GOODS", true, false}
                         : TradeState{L"TRADE_CLOSED", true, false};
    if (age < 15 * 86400 && roll < 60)
        return {L"WAIT_BUYER_CONFIRM_GOODS", true, true};
    // Reached by trades from 4 to 15 days old with a roll of 60 or more, and by all older ones. A
    // trade of 10 days with roll 70 is finished, while with roll 50 it would still be on the way.
    if (roll < 88)
        return {L"TRADE_FINISHED", true, true};
    if (roll < 96)
        return {L"TRADE_CLOSED", true, false};
    return {L"TRADE_CLOSED_BY_TAOBAO", false, false};
}

// Cycles through 1 to 5, so a trade has at least one sub-order and three on average. WritePackage
// needs the first, and the batch totals use the average.
int OrderCount(int i)
{
    return 1 + i % 5;
}

// Takes decimal digits from the low end and keeps zeros in front, so the text has exactly the
// requested length.
std::wstring Digits(long long i, int salt, int count)
{
    std::wstring text;
    uint64_t value = Mix(static_cast<uint64_t>(i) * 977 + salt);
    for (int d = 0; d < count; ++d, value /= 10)
        text += static_cast<wchar_t>(L'0' + value % 10);
    return text;
}

// Base64-like, as the platform's OAIDs and encrypted values look.
std::wstring Token(long long i, int salt, int length)
{
    static constexpr wchar_t kAlphabet[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::wstring text;
    uint64_t value = Mix(static_cast<uint64_t>(i) * 7919 + salt);
    for (int c = 0; c < length; ++c) {
        // Each character uses six bits, so a 64-bit value would run out after eleven and leave
        // only A. Mixing again at the tenth character, and at every tenth after it, refills the
        // value in time.
        if (c % 10 == 9)
            value = Mix(value);
        text += kAlphabet[value % 64];
        value /= 64;
    }
    return text;
}

struct Row {
    TradeRecord trade;
    std::vector<CTBOrderItem> orders;
};

// Builds a trade and its sub-orders together, because the trade repeats their titles, counts and
// prices in joined lists and sums their fees. The package number changes only the waybill and
// print fields; 0 leaves them unset.
Row MakeRow(int i, const ScaleShape& shape, int packageId)
{
    const int trades = shape.trades;
    const TradeState state = StateOf(i, trades);
    const long long created = CreatedSeconds(i, trades);
    // Receivers of the later eight months come with an OAID and masked values.
    const bool oaid = created > kYearSeconds / 3;
    const Place& place = kPlaces[Pick(i, 2, static_cast<int>(kPlaces.size()))];
    const std::wstring surname = kSurnames[Pick(i, 3, static_cast<int>(kSurnames.size()))];
    const std::wstring name =
        surname + kGivenNames[Pick(i, 4, static_cast<int>(kGivenNames.size()))];
    const std::wstring mobile = L"1" + std::to_wstring(3 + Pick(i, 5, 7)) + Digits(i, 6, 9);
    const std::wstring address =
        std::wstring(kStreets[Pick(i, 7, static_cast<int>(kStreets.size()))]) + L" " +
        std::to_wstring(1 + Pick(i, 8, 300)) + L" 号 " + std::to_wstring(1 + Pick(i, 9, 20)) +
        L" 幢 " + std::to_wstring(101 + Pick(i, 10, 1500)) + L" 室";

    Row row;
    TradeRecord& t = row.trade;
    t.tid = std::to_wstring(ScaleTid(i));
    // The last digit of the row number picks the shop, giving shares of 40, 30, 20 and 10 percent.
    t.seller_nick = ScaleShops()[i % 10 < 4 ? 0 : i % 10 < 7 ? 1 : i % 10 < 9 ? 2 : 3];
    t.status = state.status;
    t.type = Pick(i, 11, 50) == 0 ? L"step" : L"fixed";
    t.created = DateTimeAfterNewYear(created);
    if (state.paid)
        t.pay_time = DateTimeAfterNewYear(created + 30 + Pick(i, 12, 600));
    // Shipping comes at least an hour after creation and payment at most 629 seconds after it, so
    // a trade is never shipped before it is paid.
    if (state.shipped)
        t.consign_time = DateTimeAfterNewYear(created + 3600 + Pick(i, 13, 86400));
    // Takes the shipping time, else the payment time, else the creation time, so it is never
    // empty.
    t.modified = state.shipped ? t.consign_time : t.pay_time.empty() ? t.created : t.pay_time;
    if (std::wstring(state.status) == L"TRADE_FINISHED")
        t.end_time = DateTimeAfterNewYear(created + 7 * 86400);
    // Rows 400,000 apart share a buyer, so 1,000,000 trades hold repeat customers while 50,000
    // hold none by this number. The masked nick has only 4,096 forms and can coincide for
    // different buyers; the longer token below tells them apart.
    const std::wstring buyer = Token(i % 400000, 14, 2);
    t.buyer_nick = buyer.substr(0, 1) + L"**" + buyer.substr(1);
    t.encrypt_buyer_nick = L"AAH" + Token(i % 400000, 15, 21);
    t.receiver_state = place.state;
    t.receiver_city = place.city;
    t.receiver_district = place.district;
    t.receiver_town = place.town;
    t.receiver_zip = L"0.00";
    if (oaid) {
        t.receiver_name = surname + L"**";
        t.receiver_mobile = L"*******" + mobile.substr(7);
        // The last six characters keep the room: an address ending in "3 幢 205 室" becomes "** 205
        // 室".
        t.receiver_address = L"**" + address.substr(address.size() - 6);
        t.encrypt_receiver_address = Token(i, 16, 44);
    } else {
        t.receiver_name = name;
        t.receiver_mobile = mobile;
        t.receiver_address = address;
        t.encrypt_receiver_name = name;
        t.encrypt_receiver_mobile = mobile;
        t.encrypt_receiver_address = address;
    }
    if (Pick(i, 17, 100) < 15) {
        t.has_buyer_message = 1;
        t.buyer_message = kBuyerMessages[Pick(i, 18, static_cast<int>(kBuyerMessages.size()))];
    }
    if (Pick(i, 19, 100) < 8)
        t.seller_memo = kSellerMemos[Pick(i, 20, static_cast<int>(kSellerMemos.size()))];
    t.seller_flag = Pick(i, 21, 100) < 10 ? 1 + Pick(i, 22, 5) : 0;
    t.trade_from = L"WAP,WAP";

    const int count = OrderCount(i);
    double payment = 0;
    int pieces = 0;
    const long long tid = ScaleTid(i);
    for (int o = 0; o < count; ++o) {
        // At most five sub-orders share a block of eight, so each one in the year gets draws of
        // its own.
        const Item& item = kItems[Pick(i * 8 + o, 23, static_cast<int>(kItems.size()))];
        // Draws 0, 1 and 2 halve to 0, 0 and 1, so a third of the sub-orders have two pieces and
        // the average is 4/3.
        const int num = 1 + Pick(i * 8 + o, 24, 3) / 2;
        CTBOrderItem order;
        order.tid = t.tid;
        order.oid = std::to_wstring(tid + 1 + o);
        order.seller_nick = t.seller_nick;
        order.buyer_nick = t.buyer_nick;
        order.status = t.status;
        // A few waiting and shipped sub-orders have a refund going on or done.
        const int refund = Pick(i * 8 + o, 25, 100);
        order.refund_status = refund < 2   ? (state.shipped ? L"SUCCESS" : L"WAIT_SELLER_AGREE")
                              : refund < 4 ? L"CLOSED"
                                           : L"NO_REFUND";
        order.title = item.title;
        order.sku_properties_name = item.sku;
        order.price = item.price;
        order.num = num;
        // The index is found from the address, so item must stay a reference into kItems and not
        // become a copy.
        const int itemNo = static_cast<int>(&item - kItems.data());
        order.num_iid = L"6000000000" + std::to_wstring(10 + itemNo);
        order.outer_iid = L"SKU-" + std::to_wstring(100 + itemNo);
        order.outer_sku_id = order.outer_iid + L"-" + std::to_wstring(Pick(i, 26, 4));
        order.sku_id = L"50000000" + std::to_wstring(1000 + itemNo * 4);
        order.pic_path = L"https://img.alicdn.example/bao/uploaded/i1/2200/O1CN01" +
                         Token(itemNo, 27, 12) + L"_!!0-item_pic.jpg";
        const double fee = std::wcstod(item.price, nullptr) * num;
        wchar_t money[32];
        std::swprintf(money, 32, L"%.2f", fee);
        order.total_fee = money;
        order.payment = money;
        order.discount_fee = L"0.00";
        order.modified = t.modified;
        order.consign_time = t.consign_time;
        order.shipping_type = L"express";
        order.end_time = t.end_time;
        order.tradeinfo = t.buyer_nick + L"," + t.receiver_mobile + L"," + t.receiver_name + L"," +
                          place.state + place.city + place.district + t.receiver_address;
        // WritePackage reads the waybill code from the first sub-order, so a packed row must be
        // made with its package number already known. Package 1 gets YT7000000000001.
        if (packageId > 0) {
            order.waybill_code = L"YT" + std::to_wstring(7000000000000LL + packageId);
            order.cp_code = L"YTO";
            order.printexpress_flag = 1;
            order.printexpress_time = t.consign_time;
        }
        payment += fee;
        pieces += num;
        for (std::wstring* joined : {&t.titles, &t.nums, &t.num_iids, &t.prices, &t.outer_iids,
                                     &t.sku_properties_names, &t.pic_paths})
            if (o > 0)
                *joined += L",";
        t.titles += order.title;
        t.nums += std::to_wstring(num);
        t.num_iids += order.num_iid;
        t.prices += order.price;
        t.outer_iids += order.outer_iid;
        t.sku_properties_names += order.sku_properties_name;
        // Only the first picture is kept, but the commas are still added: three sub-orders give
        // the path followed by two commas.
        if (o == 0)
            t.pic_paths = order.pic_path;
        row.orders.push_back(std::move(order));
    }
    wchar_t money[32];
    std::swprintf(money, 32, L"%.2f", payment);
    t.payment = money;
    t.total_fee = money;
    t.received_payment = state.paid ? money : L"0.00";
    t.post_fee = L"0.00";
    t.discount_fee = L"0.00";
    t.num_count = pieces;
    t.ordernum = count;
    return row;
}

// The last changedTrades rows, which are the newest, get 3 in about seven of ten cases and
// otherwise 2; all earlier rows get 1.
int StateAfterDownload(int i, const ScaleShape& shape)
{
    if (i < shape.trades - shape.changedTrades)
        return 1;
    return Pick(i, 28, 10) < 7 ? 3 : 2;
}

void Exec(CSQLite3DBEx& db, const char* sql)
{
    if (db.ExecDML(sql) < 0)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, std::string("cannot run ") + sql);
}

void Check(bool ok, const char* what)
{
    if (!ok)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, std::string("cannot write ") + what);
}

// Values are bound by position, so the order of the question marks must match the calls in
// WritePackage. Address and mobile come before city and district here.
constexpr const char* kPackageInsert =
    "insert into packageinfo(id,dbflag,type,batch_id,packagecode,cp_code,waybill_code,"
    "expressname,buyer_nick,seller_nick,receiver_name,receiver_state,receiver_address,"
    "receiver_mobile,receiver_city,receiver_district,tidcount,tid,oidcount,oids,titles,nums,"
    "goods_num,is_consign,consign_time,is_express_print,express_print_time,is_invoice_print,"
    "package_memo,package_ex) values(?,0,0,?,?,'YTO',?,'圆通速递',?,?,?,?,?,?,?,?,1,?,?,?,?,?,?,"
    "1,?,1,?,0,'','');";
constexpr const char* kPackageOidInsert =
    "insert into package_oid(dbflag,package_id,oid,tid,batch_id) values(0,?,?,?,?);";
constexpr const char* kBatchInsert =
    "insert into batchpackage(id,dbflag,code,name,created,desc,oidcount,goodsnum,packagecount,"
    "expressname,consign_time) values(?,0,?,?,?,'',?,?,?,'圆通速递',?);";
constexpr const char* kLogInsert =
    "insert into oper_log(tid,oid,packageid,opertype,desc,created) values(?,?,?,?,?,?);";
constexpr int kPackagesPerBatch = 100;

void WritePackage(PreparedInsert& insert, PreparedInsert& oidInsert, int packageId, const Row& row)
{
    const TradeRecord& t = row.trade;
    // Package numbers start at 1: package 100 falls in batch 1 and package 101 in batch 2. The
    // batch rows written later count on the same division.
    const int batch = (packageId - 1) / kPackagesPerBatch + 1;
    std::wstring oids;
    for (const CTBOrderItem& order : row.orders)
        oids += (oids.empty() ? L"" : L",") + order.oid;
    insert.Int(packageId);
    insert.Int(batch);
    insert.Text(L"P" + std::to_wstring(100000000 + packageId));
    insert.Text(row.orders.front().waybill_code);
    for (const std::wstring* text :
         {&t.buyer_nick, &t.seller_nick, &t.receiver_name, &t.receiver_state, &t.receiver_address,
          &t.receiver_mobile, &t.receiver_city, &t.receiver_district, &t.tid})
        insert.Text(*text);
    insert.Int(t.ordernum);
    insert.Text(oids);
    insert.Text(t.titles);
    insert.Text(t.nums);
    insert.Int(t.num_count);
    insert.Text(t.consign_time);
    insert.Text(t.consign_time);
    Check(insert.Run(), "a package");
    for (const CTBOrderItem& order : row.orders) {
        oidInsert.Int(packageId);
        oidInsert.Text(order.oid);
        oidInsert.Text(t.tid);
        oidInsert.Int(batch);
        Check(oidInsert.Run(), "a package's sub-order");
    }
}

void WriteLogRows(PreparedInsert& insert, const Row& row, int packageId, int rows)
{
    static constexpr OperLogType kTypes[] = {OperLogType::WaybillObtained,
                                             OperLogType::WaybillPrinted, OperLogType::Shipped,
                                             OperLogType::InvoicePrinted};
    const TradeRecord& t = row.trade;
    // Sub-orders and log types advance together, each wrapping on its own. Four rows for a trade
    // with three sub-orders use sub-orders 0, 1, 2, 0 with the four types in turn. A count of zero
    // writes nothing.
    for (int r = 0; r < rows; ++r) {
        const CTBOrderItem& order = row.orders[r % row.orders.size()];
        const OperLogType type = kTypes[r % 4];
        insert.Text(t.tid);
        insert.Text(order.oid);
        insert.Text(packageId > 0 ? std::to_wstring(packageId) : L"");
        insert.Int(static_cast<int>(type));
        insert.Text(type == OperLogType::WaybillObtained ? L"YT" + Digits(packageId, 29, 13)
                                                         : L"打印快递单 圆通速递");
        insert.Text(t.modified.empty() ? t.created : t.modified);
        Check(insert.Run(), "a log row");
    }
}

fs::path ExecutableBuildFolder()
{
#ifdef DAX_BENCH_BUILD_FOLDER
    return DAX_BENCH_BUILD_FOLDER;
#else
    return fs::temp_directory_path();
#endif
}

// The schema as an opening by this build leaves it: every table and index.
std::string SchemaText()
{
    CSQLite3DBEx db;
    db.open(":memory:");
    CreateTradeDBSchema(db, false);
    // Sorting by name gives the same text whatever order the objects were created in. Indexes that
    // SQLite makes by itself have no SQL text and are left out.
    CppSQLite3Table rows = db.GetTable("select sql from sqlite_master where sql is not null "
                                       "order by name;");
    std::string text;
    for (int r = 0; r < rows.numRows(); ++r) {
        rows.setRow(r);
        text += rows.getStringField(0);
    }
    return text;
}

std::string CacheKey(const ScaleShape& shape)
{
    // Each byte is xored in and then multiplied, so a change in the schema text or the revision
    // leads to another folder. The shape stays readable in the name.
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : SchemaText() + std::to_string(kGeneratorRevision))
        hash = (hash ^ c) * 1099511628211ull;
    char text[96];
    std::snprintf(text, sizeof text, "scale-%d-%d-%d-%d-%016llx", shape.trades, shape.packages,
                  shape.logRows, shape.changedTrades, static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

ScaleShape SellerYear()
{
    return {};
}

// Keeps the proportions of the full year, rounding down: with 50,000 of 1,000,000 trades every
// other count becomes a twentieth. The product is taken in a wider type to avoid overflow.
ScaleShape ScaledYear(int trades)
{
    const ScaleShape year;
    const auto part = [&](int of) {
        return static_cast<int>(static_cast<long long>(of) * trades / year.trades);
    };
    return {trades, part(year.packages), part(year.logRows), part(year.changedTrades)};
}

// The order matters, since MakeRow picks shops by index and the package benchmark uses the first.
// The third name contains a single quote, so SQL text built from it has to be quoted properly.
const std::vector<std::wstring>& ScaleShops()
{
    static const std::vector<std::wstring> shops = {L"某某旗舰店", L"某某专营店", L"某某'小店",
                                                    L"某某家居馆"};
    return shops;
}

// Steps of eight leave room for the sub-order ids, which are the trade id plus 1 to 5, so they
// never meet the next trade's id.
long long ScaleTid(int i)
{
    return 3800000000000000000LL + static_cast<long long>(i) * 8;
}

std::wstring ScaleCreated(int i, int trades)
{
    return DateTimeAfterNewYear(CreatedSeconds(i, trades));
}

// The schema must exist already, because the inserts are compiled against it before the first row
// is written.
void WriteScaleTradeDB(CSQLite3DBEx& db, const ScaleShape& shape, const ScaleProgress& progress)
{
    sqlite3* handle = db.handle();
    PreparedInsert tradeInsert(handle, kTradeInsert.c_str());
    PreparedInsert orderInsert(handle, kOrderInsert.c_str());
    PreparedInsert packageInsert(handle, kPackageInsert);
    PreparedInsert packageOidInsert(handle, kPackageOidInsert);
    PreparedInsert logInsert(handle, kLogInsert);
    Check(tradeInsert.Compiled() && orderInsert.Compiled() && packageInsert.Compiled() &&
              packageOidInsert.Compiled() && logInsert.Compiled(),
          "(statements do not compile)");

    // Shipped trades get packages in turn, a quarter of them while they last.
    int nextPackage = 1;
    long long logWritten = 0;
    for (int i = 0; i < shape.trades; ++i) {
        if (i % kTradesPerTransaction == 0) {
            Exec(db, i ? "commit;begin;" : "begin;");
            if (progress && i)
                progress(i, shape.trades);
        }
        // Package numbers are given out without gaps, which the batch division needs. Only even
        // rows qualify, so the fourth shop, whose row numbers end in 9, gets no packages.
        const bool packed =
            StateOf(i, shape.trades).shipped && i % 4 == 0 && nextPackage <= shape.packages;
        const int packageId = packed ? nextPackage++ : 0;
        const Row row = MakeRow(i, shape, packageId);
        const int state = StateAfterDownload(i, shape);
        const std::wstring stamp =
            row.trade.modified.empty() ? row.trade.created : row.trade.modified;
        Check(BindTrade(tradeInsert, row.trade, stamp, state), "a trade");
        for (const CTBOrderItem& order : row.orders)
            Check(BindOrder(orderInsert, order, stamp, state, packageId), "a sub-order");
        if (packageId > 0)
            WritePackage(packageInsert, packageOidInsert, packageId, row);
        // Follows a running target, so the log rows are spread evenly and add up exactly to
        // logRows. Three log rows over two trades give targets 1 and 3, so the trades get one row
        // and two rows.
        const long long logTarget = static_cast<long long>(shape.logRows) * (i + 1) / shape.trades;
        WriteLogRows(logInsert, row, packageId, static_cast<int>(logTarget - logWritten));
        logWritten = logTarget;
    }
    PreparedInsert batchInsert(handle, kBatchInsert);
    // This can be below shape.packages when too few shipped trades were found, so the batches are
    // written from the real count after the loop.
    const int packages = nextPackage - 1;
    // Rounds up so a last partial batch gets its row: 250 packages make three batches, the last
    // with 50.
    for (int batch = 1; batch <= (packages + kPackagesPerBatch - 1) / kPackagesPerBatch; ++batch) {
        const int count = std::min(kPackagesPerBatch, packages - (batch - 1) * kPackagesPerBatch);
        batchInsert.Int(batch);
        batchInsert.Text(L"B" + std::to_wstring(20250000 + batch));
        batchInsert.Text(L"批次 " + std::to_wstring(batch));
        // Packages come from every fourth trade, so a full batch spans at least about 400 rows and
        // its time is estimated from that. With 1,000,000 trades, batch 1 gets the time of row
        // 400, 2025-01-01 03:30:14.
        batchInsert.Text(ScaleCreated(batch * 4 * kPackagesPerBatch, shape.trades));
        // Averages instead of sums: three sub-orders a package, and four pieces from three times
        // 4/3. A full batch of 100 gets 300 and 400.
        batchInsert.Int(count * 3);
        batchInsert.Int(count * 4);
        batchInsert.Int(count);
        batchInsert.Text(ScaleCreated(batch * 4 * kPackagesPerBatch, shape.trades));
        Check(batchInsert.Run(), "a batch");
    }
    Exec(db, "commit;");
    if (progress)
        progress(shape.trades, shape.trades);
}

void CreateScaleTradeDBFile(const fs::path& file, const ScaleShape& shape,
                            const ScaleProgress& progress)
{
    if (fs::exists(file))
        throw std::runtime_error("the file exists already: " + file.string());
    CSQLite3DBEx db;
    db.open(file.string().c_str());
    // The key has to be set before the first statement touches the file, as it decides how the
    // pages are written.
    db.key(DatabaseKey());
    CreateTradeDBSchema(db, false);
    // The file is made again from nothing if the machine stops midway.
    Exec(db, "PRAGMA synchronous=OFF;");
    // A negative size is counted in KiB, so this allows 256 MiB of page cache.
    Exec(db, "PRAGMA cache_size=-262144;");
    WriteScaleTradeDB(db, shape, progress);
    db.close();
}

fs::path ScaleCacheFolder()
{
    // An empty variable counts as unset and falls through to the build folder.
    if (const char* folder = std::getenv("DAX_BENCH_CACHE"); folder && *folder)
        return folder;
    return ExecutableBuildFolder() / "bench-cache";
}

fs::path CachedScaleTradeDB(const ScaleShape& shape, const ScaleProgress& progress)
{
    const fs::path folder = ScaleCacheFolder() / CacheKey(shape);
    // Later runs with the same key receive this same file, so writing to it directly would change
    // the data for all of them.
    const fs::path file = folder / "tborder2.db";
    if (fs::exists(file))
        return file;
    // Written beside and renamed when complete, so a broken run leaves no
    // file that a later run would take.
    const fs::path partial = folder.string() + ".partial";
    // A leftover from a broken run must go first, because CreateScaleTradeDBFile refuses a file
    // that exists.
    fs::remove_all(partial);
    fs::create_directories(partial);
    CreateScaleTradeDBFile(partial / "tborder2.db", shape, progress);
    // The folder may exist without its database, and a rename onto a folder with content would
    // fail.
    fs::remove_all(folder);
    fs::rename(partial, folder);
    return file;
}

} // namespace daxbench
