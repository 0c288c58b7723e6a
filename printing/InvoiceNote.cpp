/*
 * Carries one package through a delivery note: its values are copied into a content record,
 * template elements look their text up there by field name, and the printed note is recorded in
 * the database. The goods list is the one value built late, because its layout depends on the
 * options in the element that asks for it. The content must therefore be filled before the
 * elements are, and refilled for each package, which also empties the goods list of the previous
 * one. Marking is independent of the content and works only from the package id and print data it
 * is given.
 */
#include "printing/InvoiceNote.h"

#include "common/TextConversion.h"
#include "db/BoundStatement.h"
#include "db/PackageInfo.h"
#include "db/UserDB.h"
#include "printing/PrintElementList.h"
#include "printing/TemplateElementText.h"

#include <cstdio>
#include <cwctype>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// One signature serves formats with one to six numbers, since swprintf ignores surplus arguments.
// The buffer holds 32 characters with the terminator; the longest format used here, date and time,
// needs 20 for a four-digit year.
std::wstring Format(const wchar_t* format, int a, int b = 0, int c = 0, int d = 0, int e = 0,
                    int f = 0)
{
    wchar_t text[32];
    std::swprintf(text, 32, format, a, b, c, d, e, f);
    return text;
}

std::vector<std::wstring> SplitAtCommas(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        // At the last piece comma is npos and the length becomes huge; substr cuts it to the end
        // of the text. An empty text thus gives one empty piece, and "a," gives "a" and "".
        pieces.push_back(text.substr(start, comma - start));
        if (comma == std::wstring::npos)
            return pieces;
        start = comma + 1;
    }
}

/// Each list's item i: the whole text for one sub-order, else piece i.
class CGoodsItems {
public:
    // With one sub-order the list is not split, so a comma inside a title or property stays part
    // of the text.
    CGoodsItems(const std::wstring& list, int count)
        : m_pieces(count == 1 ? std::vector<std::wstring>{list} : SplitAtCommas(list))
    {
    }
    const std::wstring& operator[](int i) const
    {
        // Static because the operator returns a reference, which must outlive the call when the
        // piece is missing.
        static const std::wstring empty;
        return i < static_cast<int>(m_pieces.size()) ? m_pieces[i] : empty;
    }

private:
    std::vector<std::wstring> m_pieces;
};

} // namespace

void FillInvoiceFieldContent(const CPackageInfo& package, const std::tm& now,
                             const std::wstring& taskid,
                             _tag_InvoicePrintTemplateFieldContent& content)
{
    // Resets every field first, so texts not assigned below are empty and a reused record does not
    // keep an old goods list, which would stop it from being built again.
    content = {};
    content.package_code = package.packagecode;
    content.waybill_code = package.waybill_code;
    content.buyer_nick = package.buyer_nick;
    content.receiver_name = package.receiver_name;
    content.receiver_state = package.receiver_state;
    content.receiver_city = package.receiver_city;
    content.receiver_district = package.receiver_district;
    content.receiver_address = package.receiver_address;
    content.receiver_mobile = package.receiver_mobile;
    content.receiver_phone = package.receiver_phone;
    content.buyer_message = package.buyer_messages;
    content.seller_memo = package.seller_memos;
    content.express_printtime = package.express_print_time;
    content.invoice_printtime = package.invoice_print_time;
    // The spaces are added whether or not a part is empty, so a missing district leaves two in a
    // row.
    content.receiver_full = package.receiver_state + L' ' + package.receiver_city + L' ' +
                            package.receiver_district + L' ' + package.receiver_address + L' ' +
                            package.receiver_name + L' ' + package.receiver_mobile;
    // std::tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and
    // 01.
    const int year = now.tm_year + 1900, month = now.tm_mon + 1;
    content.g_localtime_year = Format(L"%04d", year);
    content.g_localtime_month = Format(L"%02d", month);
    content.g_localtime_day = Format(L"%02d", now.tm_mday);
    content.g_localtime_time = Format(L"%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    content.g_localtime = Format(L"%04d-%02d-%02d %02d:%02d:%02d", year, month, now.tm_mday,
                                 now.tm_hour, now.tm_min, now.tm_sec);
    content.seller_flags = package.seller_flags;
    content.goods_titles = package.titles;
    content.goods_outeriids = package.outer_iids;
    content.sku_prop_names = package.sku_property_names;
    content.seller_nick = package.seller_nick;
    content.tids = package.tid;
    content.oids = package.oids;
    content.taskid = taskid;
    content.oidcount = package.oidcount;
    content.num_iids = package.num_iids;
    content.nums = package.nums;
}

// The result points into content itself, so it is valid only as long as content lives and shows
// later changes to the field. FillInvoiceElementValues relies on both.
const std::wstring* InvoiceFieldText(const _tag_InvoicePrintTemplateFieldContent& content,
                                     std::wstring_view fieldName)
{
    using Note = _tag_InvoicePrintTemplateFieldContent;
    // Pairs each name with a pointer to member, so one static table serves every content record. A
    // new printable field needs a line here; oidcount, num_iids and nums have none and cannot be
    // printed on their own.
    static const std::pair<std::wstring_view, std::wstring Note::*> kFields[] = {
        {L"package_code", &Note::package_code},
        {L"waybill_code", &Note::waybill_code},
        {L"buyer_nick", &Note::buyer_nick},
        {L"receiver_name", &Note::receiver_name},
        {L"receiver_state", &Note::receiver_state},
        {L"receiver_city", &Note::receiver_city},
        {L"receiver_district", &Note::receiver_district},
        {L"receiver_address", &Note::receiver_address},
        {L"receiver_mobile", &Note::receiver_mobile},
        {L"receiver_phone", &Note::receiver_phone},
        {L"buyer_message", &Note::buyer_message},
        {L"seller_memo", &Note::seller_memo},
        {L"express_printtime", &Note::express_printtime},
        {L"invoice_printtime", &Note::invoice_printtime},
        {L"receiver_full", &Note::receiver_full},
        {L"g_seller_name", &Note::g_seller_name},
        {L"g_seller_phone", &Note::g_seller_phone},
        {L"g_seller_mobile", &Note::g_seller_mobile},
        {L"g_seller_organize", &Note::g_seller_organize},
        {L"g_seller_address", &Note::g_seller_address},
        {L"g_seller_state", &Note::g_seller_state},
        {L"g_seller_city", &Note::g_seller_city},
        {L"g_seller_district", &Note::g_seller_district},
        {L"g_seller_zip", &Note::g_seller_zip},
        {L"g_localtime_year", &Note::g_localtime_year},
        {L"g_localtime_month", &Note::g_localtime_month},
        {L"g_localtime_day", &Note::g_localtime_day},
        {L"g_localtime_time", &Note::g_localtime_time},
        {L"g_localtime", &Note::g_localtime},
        {L"seller_flags", &Note::seller_flags},
        {L"goods_titles", &Note::goods_titles},
        {L"goods_outeriids", &Note::goods_outeriids},
        {L"sku_prop_names", &Note::sku_prop_names},
        {L"seller_nick", &Note::seller_nick},
        {L"tids", &Note::tids},
        {L"oids", &Note::oids},
        {L"goodslist", &Note::goodslist},
        {L"payment", &Note::payment},
        {L"taskid", &Note::taskid},
    };
    for (const auto& [name, member] : kFields)
        if (name == fieldName)
            return &(content.*member);
    return nullptr;
}

int InvoiceGoodsListOptions(const std::wstring& content)
{
    if (content.empty())
        return 19;
    int options = 0;
    for (const wchar_t c : content) {
        // Stops at the first character that is not a digit, so "7x" gives 7 and "x" gives 0. The
        // limit is tested before the multiplication, which keeps the result at 1000009 at most and
        // rules out an overflow.
        if (c < L'0' || c > L'9' || options > 100000)
            break;
        options = options * 10 + (c - L'0');
    }
    return options;
}

// With options 19, an item titled "Cup" with quantity 2 reads "①Cup， 2， " and a line break; the
// circled number has no separator of its own. Options 0 leave just the line breaks.
std::wstring BuildInvoiceGoodsList(const _tag_InvoicePrintTemplateFieldContent& content,
                                   int options, const ShortTitleLookup& shortTitle)
{
    static const wchar_t* const kCircled[] = {L"⓪", L"①", L"②", L"③", L"④", L"⑤", L"⑥",
                                              L"⑦", L"⑧", L"⑨", L"⑩", L"⑪", L"⑫", L"⑬",
                                              L"⑭", L"⑮", L"⑯", L"⑰", L"⑱", L"⑲", L"⑳"};
    const int count = content.oidcount;
    const CGoodsItems numIids(content.num_iids, count), titles(content.goods_titles, count),
        properties(content.sku_prop_names, count), outerIds(content.goods_outeriids, count),
        quantities(content.nums, count);
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        // The table has indexes 0 to 20, so higher numbers wrap: item 21 takes index 1 and item 40
        // takes index 0.
        if (options & 1)
            text += kCircled[i + 1 > 20 ? (i + 1) % 20 : i + 1];
        if (options & 2) {
            // An empty lookup function must not be called, as std::function would throw; the
            // item's title is used instead.
            const std::wstring shortText = shortTitle ? shortTitle(numIids[i]) : std::wstring();
            text += (shortText.empty() ? titles[i] : shortText) + L"， ";
        }
        if (options & 4)
            text += properties[i] + L"， ";
        if (options & 8)
            text += outerIds[i] + L"， ";
        if (options & 16)
            text += quantities[i] + L"， ";
        text += L"\r\n";
    }
    return text;
}

void FillInvoiceElementValues(CPrintElementList& elements,
                              _tag_InvoicePrintTemplateFieldContent& content,
                              const ShortTitleLookup& shortTitle)
{
    for (const auto& element : elements.GetElements()) {
        const std::wstring* value = InvoiceFieldText(content, element->fieldname);
        // Comparing addresses recognises the goodslist field without a second name comparison. A
        // list that is already filled is kept, whatever options this element carries.
        if (value == &content.goodslist && content.goodslist.empty())
            content.goodslist = BuildInvoiceGoodsList(
                content, InvoiceGoodsListOptions(element->content), shortTitle);
        // value still points at content.goodslist, so it sees the text just built. For an unknown
        // name it is null.
        SetTemplateElementText(*element, value);
    }
}

bool MarkInvoicePrinted(CUserDB& db, const InvoicePrintMark& mark, std::wstring& errorText)
{
    if (!db.IsOpened() && !db.OpenOnce(L"tbtrade", 1)) {
        errorText = L"无法打开交易数据库";
        return false;
    }
    const std::wstring id = std::to_wstring(mark.packageId);
    const std::wstring& time = mark.printTime;
    // The added columns each bring one placeholder, placed after the fixed columns and before the
    // where clause. The value lists below must grow in exactly that order.
    const std::wstring waybillPackage =
        mark.alsoWaybill ? L",is_express_print=1,express_print_time=?" : L"";
    const std::wstring waybillOrders =
        mark.alsoWaybill ? L",printexpress_flag=1,printexpress_time=?" : L"";
    std::vector<BoundValue> packageValues{time, mark.templateName, mark.templateId,
                                          mark.printerName};
    std::vector<BoundValue> orderValues{time};
    if (mark.alsoWaybill) {
        packageValues.push_back(time);
        orderValues.push_back(time);
    }
    // The package id is bound last because its placeholder stands in the where clause, behind the
    // optional waybill time.
    packageValues.push_back(mark.packageId);
    orderValues.push_back(mark.packageId);
    // The select supplies one row per sub-order of the package. The placeholders take the
    // operation type, the time and the package id, in that order.
    const std::string operLog =
        "insert into oper_log(tid,oid,packageid,opertype,desc,created) select tid,oid,'',?,'',? "
        "from package_oid where package_id=?;";
    std::vector<std::pair<std::string, std::vector<BoundValue>>> statements{
        {WideToUtf8A(L"update packageinfo set is_invoice_print=1,invoice_print_time=?,"
                     L"invoice_facesheet_templatename=?,invoice_facesheet_templateid=?,"
                     L"invoice_printer_name=?" +
                     waybillPackage + L" where id=?;"),
         packageValues},
        {WideToUtf8A(L"update tradeorder set printinvoice_flag=1,printinvoice_time=?" +
                     waybillOrders +
                     L" where oid in (select oid from package_oid where package_id=?);"),
         orderValues},
        {operLog, {3, time, mark.packageId}},
    };
    if (mark.alsoWaybill)
        statements.push_back({operLog, {2, time, mark.packageId}});

    // Held from the begin to the commit or rollback, so other threads that take this lock cannot
    // slip statements into the open transaction.
    std::lock_guard guard(db.StatementLock());
    // Nothing has been begun when this fails, so it returns without a rollback.
    if (db.ExecDML("begin transaction;") < 0) {
        errorText = L"无法开始事务";
        return false;
    }
    bool ok = true;
    for (const auto& [sql, values] : statements) {
        const BoundStatementResult result = RunBoundStatement(db, sql, values);
        if (!result.ok) {
            errorText = Utf8ToWide(result.error);
            ok = false;
            break;
        }
    }
    // The package's own log rows are written before the commit, so a failure here also undoes the
    // updates. The waybill row is attempted only when alsoWaybill is set and the first row
    // succeeded.
    if (ok &&
        (db.AddOperLog(L"", L"", id, OperLogType::InvoicePrinted, L"") < 0 ||
         (mark.alsoWaybill && db.AddOperLog(L"", L"", id, OperLogType::WaybillPrinted, L"") < 0))) {
        errorText = L"操作日志写入失败";
        ok = false;
    }
    // A failed commit clears ok as well, which sends it through the rollback below.
    if (ok && db.ExecDML("commit;") < 0) {
        errorText = L"提交失败";
        ok = false;
    }
    // The result of the rollback is not looked at; errorText keeps the reason of the step that
    // failed.
    if (!ok)
        db.ExecDML("rollback;");
    return ok;
}
