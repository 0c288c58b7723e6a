/*
 * Reads the packages of a batch print from the database and turns them into the JSON task for the
 * print component. BuildCaiNiaoPrintTask makes one document per row: it decodes and parses the
 * stored print data, puts the template address into it and appends the goods text as a second
 * content element. Printer, template address, item flags and separator come from a template record
 * that is carried from row to row, so the order of the rows matters.
 */
#include "printing/CaiNiaoPrintTask.h"

#include "common/Base64.h"
#include "common/JsonWriteHelpers.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "printing/CloudPrintHost.h"
#include "printing/ExpressPrintTemplate.h"
#include "printing/GoodsTextRules.h"

#include <json/reader.h>
#include <memory>

namespace {

/// The decoded print data as a JSON value; null when it does not parse.
Json::Value ParsePrintData(const std::string& text)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // A failed parse can leave half a value behind, so a fresh null is returned in its place.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        return Json::Value(Json::nullValue);
    return value;
}

Json::Value CustomAreaElement(const std::wstring& goodsText)
{
    Json::Value data(Json::objectValue);
    JsonSetStringUtf8(data, "orvane_goodsinfo", goodsText);
    Json::Value element(Json::objectValue);
    JsonSetStringUtf8(element, "templateURL", CloudPrintTemplateAddress(kCustomAreaTemplatePath));
    element["data"] = data;
    return element;
}

} // namespace

std::optional<std::vector<CaiNiaoPackageRow>> LoadCaiNiaoPackageRows(CUserDB& db,
                                                                     const std::wstring& filter)
{
    std::wstring sql =
        L"select id,packagecode,waybill_code,receiver_name,receiver_mobile,express_printer_name,"
        L"print_data,customarea_print_data,tidex,express_facesheet_templateid from packageinfo "
        L"where dbflag=0";
    // The brackets keep the whole filter under dbflag=0: with "id=1 or id=2" and no brackets, a
    // deleted row 2 would match as well.
    if (!filter.empty())
        sql += L" and (" + filter + L")";
    sql += L" order by id ASC";
    std::vector<CaiNiaoPackageRow> rows;
    const int count =
        ForEachRow(db, sql, "batch print rows", [&](const CppSQLite3Query& query, int) {
            CaiNiaoPackageRow row;
            row.id = query.getIntField(0);
            // The order of these pointers has to follow the select list: entry i takes column i +
            // 1, so print_data, entry 5, reads column 6. Columns 0 and 9 hold numbers and are read
            // separately.
            std::wstring* texts[] = {&row.packagecode,           &row.waybill_code,
                                     &row.receiver_name,         &row.receiver_mobile,
                                     &row.express_printer_name,  &row.print_data,
                                     &row.customarea_print_data, &row.tidex};
            for (int i = 0; i < 8; ++i)
                *texts[i] = Utf8ToWide(query.getStringField(i + 1));
            row.express_facesheet_templateid = query.getIntField(9);
            rows.push_back(std::move(row));
        });
    // Zero matching rows are no failure and give an empty vector.
    if (count < 0)
        return std::nullopt;
    return rows;
}

std::string DecodeWaybillPrintData(const std::wstring& printData)
{
    // Base64 is ASCII, so its UTF-8 bytes are its ANSI bytes too.
    return HtmlEntityDecodeA(Base64DecodeToStringA(WideToUtf8A(printData).c_str()));
}

std::wstring BuildGoodsPrintText(const CPackageInfo& package, int flags,
                                 const std::wstring& separator, const std::vector<int>& printOrder,
                                 CUserDB& db)
{
    GoodsTextSource source = GoodsTextSourceOf(package);
    source.custom1 = source.custom2 = source.custom3 = {};
    GoodsTextSettings settings;
    settings.print_trade_keys = flags;
    settings.print_splitchar = separator;
    settings.printOrder = printOrder;
    return ComposeGoodsText(source, settings,
                            [&db](const std::wstring& numIid) { return db.GetSubTitle(numIid); });
}

Json::Value BuildCaiNiaoPrintTask(CUserDB& db, const std::vector<CaiNiaoPrintRow>& rows,
                                  const CaiNiaoPrintTaskOptions& options)
{
    Json::Value task(Json::objectValue);
    task["taskID"] = options.taskId;
    task["preview"] = options.preview;
    task["firstDocumentNumber"] = 1;
    // This matches the documents array because each row below appends exactly one document, even
    // when its print data does not parse or its package is gone.
    task["totalDocumentCount"] = static_cast<Json::UInt64>(rows.size());

    _tag_ExpressPrintTemplate current;
    std::wstring printerName;
    std::string templateAddress;
    Json::Value documents(Json::arrayValue);
    for (const CaiNiaoPrintRow& row : rows) {
        const std::unique_ptr<PackageBatchRecord> package =
            db.LoadPackage(std::to_wstring(row.packageId));
        // Once a template has loaded with a courier code, the test stops further loading. If the
        // rows name templates 4, 5 and 9 and 4 does not load, 5 decides and 9 is never read.
        if (current.cp_code.empty() && LoadExpressPrintTemplate(db, row.templateId, current)) {
            printerName = current.printer_name;
            templateAddress = WideToUtf8A(current.template_url);
        }
        Json::Value document(Json::objectValue);
        JsonSetStringUtf8(document, "documentID", row.waybillCode);
        Json::Value contents(Json::arrayValue);
        Json::Value printData = ParsePrintData(DecodeWaybillPrintData(row.printData));
        // Setting a key on a null value would turn it into an object, and on an array or a string
        // it is an error in JsonCpp, so only a parsed object gets the address.
        if (printData.isObject() && !templateAddress.empty())
            printData["templateURL"] = templateAddress;
        contents.append(std::move(printData));
        // A package deleted since the rows were read prints without goods text.
        if (package) {
            const std::wstring goods =
                BuildGoodsPrintText(*package, current.print_trade_keys, current.print_splitchar,
                                    options.printOrder, db);
            // An empty pair of brackets is two characters long, so a text of just that adds no
            // custom area.
            if (goods.size() > 2)
                contents.append(CustomAreaElement(goods));
        }
        document["contents"] = std::move(contents);
        documents.append(std::move(document));
    }
    // A preview names no printer, whatever the template says.
    if (!options.preview)
        JsonSetStringUtf8(task, "printer", printerName);
    task["documents"] = std::move(documents);
    return task;
}
