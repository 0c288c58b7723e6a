/*
 * Reads and writes exchange-sheet templates as rows of custom_exchange_print_templates, and names
 * their element files. Reads go through ForEachRow with columns taken by position; writes go
 * through Run, which binds the values and reports the outcome. Both open the trade database first
 * when it is not open yet. Row and element file are handled by separate calls: deleting a row does
 * not move its file, so a caller removing a template needs DeleteExchangeTemplate and
 * SetAsideExchangeTemplateElements.
 */
#include "printing/ExchangePrintTemplate.h"

#include "common/TextConversion.h"
#include "db/BoundStatement.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "printing/TemplateElementFile.h"

namespace {

bool EnsureOpen(CUserDB& db)
{
    return db.IsOpened() || db.OpenOnce(L"tbtrade", 1);
}

// Carries the same -2 as a failed statement, so callers tell the two apart by the text only.
ExchangeTemplateWrite NotOpen()
{
    return {false, -2, L"无法打开交易数据库"};
}

// On success the value is the statement's change count, or the new row's id when wantRowId is set,
// which only the insert does. A failure gives -2 and the database's error text.
ExchangeTemplateWrite Run(CUserDB& db, const std::string& sql,
                          const std::vector<BoundValue>& values, bool wantRowId = false)
{
    if (!EnsureOpen(db))
        return NotOpen();
    const BoundStatementResult result = RunBoundStatement(db, sql, values);
    if (!result.ok)
        return {false, -2, Utf8ToWide(result.error)};
    return {true, wantRowId ? static_cast<int>(result.rowId) : result.changes, {}};
}

// Each call of text or number takes the next column, so these statements must follow the order of
// the select in LoadExchangePrintTemplate exactly. A column added to one needs the same place in
// the other, or all later fields shift. The first, id, is column 0 and the last, printpic, is
// column 23.
void ReadTemplateRow(const CppSQLite3Query& query, _tag_ExchangePrintTemplate& record)
{
    int field = 0;
    auto text = [&] { return Utf8ToWide(query.getStringField(field++)); };
    auto number = [&] { return query.getIntField(field++); };
    record.id = number();
    record.state = number();
    record.name = text();
    record.page_width = number();
    record.page_height = number();
    record.printer_name = text();
    record.client_left = number();
    record.client_top = number();
    record.picfilename = text();
    record.template_expand = text();
    record.sender_mobile = text();
    record.sender_name = text();
    record.sender_address = text();
    record.service_info = text();
    record.print_trade_info = text();
    record.print_trade_keys = number();
    record.print_splitchar = text();
    record.express_name = text();
    record.cp_code = text();
    record.sender_city = text();
    record.sender_district = text();
    record.sender_provice = text();
    record.sender_town = text();
    record.printpic = number();
}

} // namespace

bool LoadExchangePrintTemplate(CUserDB& db, int id, _tag_ExchangePrintTemplate& record)
{
    if (!EnsureOpen(db))
        return false;
    // Filled apart from the caller's record and moved over only once a row was read, which keeps
    // the record unchanged on failure.
    _tag_ExchangePrintTemplate loaded;
    // The id is an integer, so joining it into the text needs no quoting.
    const int rows = ForEachRow(
        db,
        L"select id,state,name,page_width,page_height,printer_name,client_left,client_top,"
        L"picfilename,template_expand,sender_mobile,sender_name,sender_address,service_info,"
        L"print_trade_info,print_trade_keys,print_splitchar,express_name,cp_code,sender_city,"
        L"sender_district,sender_provice,sender_town,printpic from "
        L"custom_exchange_print_templates where id=" +
            std::to_wstring(id) + L';',
        "exchange template load", [&](const CppSQLite3Query& query, int row) {
            if (row == 0)
                ReadTemplateRow(query, loaded);
        });
    // No such row (0) and a failed select (negative) look the same to the caller.
    if (rows <= 0)
        return false;
    record = std::move(loaded);
    return true;
}

int ExchangeTemplateStateAfterSave(const _tag_ExchangePrintTemplate& record)
{
    // A record with a printer and 100 × 150 paper becomes 1. If the printer is cleared later, the
    // test fails and the stored 1 is returned again.
    if (!record.printer_name.empty() && record.page_width > 0 && record.page_height > 0)
        return 1;
    return record.state;
}

ExchangeTemplateWrite SaveExchangePrintTemplate(CUserDB& db, _tag_ExchangePrintTemplate& record)
{
    // Returns before the state is touched, so a record that stands for no template stays as it is.
    if (record.id < 0)
        return {true, 0, {}};
    // The caller's record gets the new state before the statement runs and keeps it whatever the
    // outcome.
    record.state = ExchangeTemplateStateAfterSave(record);
    // Values bind by position: 22 columns, then the id for the where clause. The order differs
    // from that of the load (printpic comes eighth here, and sender_provice leads the address), so
    // the list can't be copied from there. Several neighbours have the same type, and a swap would
    // store wrong data without an error.
    return Run(db,
               "update custom_exchange_print_templates set state=?,page_width=?,page_height=?,"
               "printer_name=?,client_left=?,client_top=?,picfilename=?,printpic=?,"
               "template_expand=?,sender_provice=?,sender_city=?,sender_district=?,"
               "sender_town=?,sender_mobile=?,sender_name=?,sender_address=?,service_info=?,"
               "print_trade_info=?,print_trade_keys=?,print_splitchar=?,express_name=?,"
               "cp_code=? where id=?;",
               {record.state,
                record.page_width,
                record.page_height,
                record.printer_name,
                record.client_left,
                record.client_top,
                record.picfilename,
                record.printpic,
                record.template_expand,
                record.sender_provice,
                record.sender_city,
                record.sender_district,
                record.sender_town,
                record.sender_mobile,
                record.sender_name,
                record.sender_address,
                record.service_info,
                record.print_trade_info,
                record.print_trade_keys,
                record.print_splitchar,
                record.express_name,
                record.cp_code,
                record.id});
}

bool LoadExchangeTemplateList(CUserDB& db, std::vector<ExchangeTemplateListRow>& rows)
{
    // Cleared before the open, so old rows don't survive a database that can't be opened.
    rows.clear();
    if (!EnsureOpen(db))
        return false;
    // Zero rows count as success here, unlike in LoadExchangePrintTemplate: an empty table is a
    // valid list.
    return ForEachRow(db,
                      L"select id,name,position from custom_exchange_print_templates order by "
                      L"position asc;",
                      "exchange template list", [&](const CppSQLite3Query& query, int) {
                          rows.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1)),
                                          query.getIntField(2)});
                      }) >= 0;
}

// The paper sizes are set but the printer is not, so state 0 agrees with
// ExchangeTemplateStateAfterSave. The first save with a printer turns it to 1.
_tag_ExchangePrintTemplate NewExchangeTemplateRecord(const std::wstring& name)
{
    _tag_ExchangePrintTemplate record;
    record.name = name;
    record.page_width = 300;
    record.page_height = 600;
    record.printpic = 1;
    return record;
}

ExchangeTemplateWrite InsertExchangeTemplate(CUserDB& db, const std::wstring& name, int position)
{
    const _tag_ExchangePrintTemplate r = NewExchangeTemplateRecord(name);
    // Bound for sender_phone, a column the record has no field for; the row then holds an empty
    // text there instead of NULL.
    const std::wstring empty;
    // The 25 columns, placeholders and values must stay in step. The position comes from the
    // parameter because the record has no field for it either.
    return Run(db,
               "insert into custom_exchange_print_templates(state,name,position,page_width,"
               "page_height,printer_name,client_left,client_top,picfilename,printpic,"
               "template_expand,sender_mobile,sender_name,sender_phone,sender_address,"
               "sender_city,sender_district,sender_provice,sender_town,service_info,"
               "print_trade_info,print_trade_keys,print_splitchar,express_name,cp_code) "
               "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);",
               {r.state,
                r.name,
                position,
                r.page_width,
                r.page_height,
                r.printer_name,
                r.client_left,
                r.client_top,
                r.picfilename,
                r.printpic,
                r.template_expand,
                r.sender_mobile,
                r.sender_name,
                empty,
                r.sender_address,
                r.sender_city,
                r.sender_district,
                r.sender_provice,
                r.sender_town,
                r.service_info,
                r.print_trade_info,
                r.print_trade_keys,
                r.print_splitchar,
                r.express_name,
                r.cp_code},
               true);
}

// The way to change a stored name, since SaveExchangePrintTemplate leaves that column out.
ExchangeTemplateWrite RenameExchangeTemplate(CUserDB& db, int id, const std::wstring& name)
{
    return Run(db, "update custom_exchange_print_templates set name=? where id=?;", {name, id});
}

ExchangeTemplateWrite DeleteExchangeTemplate(CUserDB& db, int id)
{
    return Run(db, "delete from custom_exchange_print_templates where id=?;", {id});
}

// Depends on the id alone, so renaming a template keeps its layout. Id 7 gives
// "exchange_printtemplate_7", without folder or extension.
std::wstring ExchangeTemplateElementsName(int id)
{
    return L"exchange_printtemplate_" + std::to_wstring(id);
}

bool SetAsideExchangeTemplateElements(const std::wstring& programFolder, int id)
{
    return SetAsideTemplateElements(programFolder, ExchangeTemplateElementsName(id));
}
