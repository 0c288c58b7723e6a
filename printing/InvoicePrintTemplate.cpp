/*
 * Keeps delivery-note templates as rows of custom_invoice_print_templates2, with each template's
 * elements in a separate file named after its id. The writes go through one helper that opens the
 * trade database, binds the values and turns the outcome into an InvoiceTemplateWrite; the two
 * loads read through row callbacks. Since an insert returns the new row id, that id is what later
 * loads, saves and the element file name build on.
 */
#include "printing/InvoicePrintTemplate.h"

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

// Both a failed opening and a failed statement give -2 with an error text. On success the number
// is the new row id when wantRowId is set, otherwise the count of changed rows.
InvoiceTemplateWrite Run(CUserDB& db, const std::string& sql, const std::vector<BoundValue>& values,
                         bool wantRowId = false)
{
    if (!EnsureOpen(db))
        return {false, -2, L"无法打开交易数据库"};
    const BoundStatementResult result = RunBoundStatement(db, sql, values);
    if (!result.ok)
        return {false, -2, Utf8ToWide(result.error)};
    return {true, wantRowId ? static_cast<int>(result.rowId) : result.changes, {}};
}

} // namespace

bool LoadInvoicePrintTemplate(CUserDB& db, int id, _tag_InvoicePrintTemplate& record)
{
    if (!EnsureOpen(db))
        return false;
    // Filled in place of record, so the caller's data stays untouched when the query fails or
    // finds no row.
    _tag_InvoicePrintTemplate loaded;
    const int rows = ForEachRow(
        db,
        L"select id,state,name,page_width,page_height,printer_name,client_left,client_top,"
        L"picfilename,template_expand,printpic from custom_invoice_print_templates2 where id=" +
            std::to_wstring(id) + L';',
        "invoice template load", [&](const CppSQLite3Query& query, int row) {
            if (row != 0)
                return;
            // The column numbers follow the select list above, so a column added in the middle
            // shifts all later ones.
            loaded.id = query.getIntField(0);
            loaded.state = query.getIntField(1);
            loaded.name = Utf8ToWide(query.getStringField(2));
            loaded.page_width = query.getIntField(3);
            loaded.page_height = query.getIntField(4);
            loaded.printer_name = Utf8ToWide(query.getStringField(5));
            loaded.client_left = query.getIntField(6);
            loaded.client_top = query.getIntField(7);
            loaded.picfilename = Utf8ToWide(query.getStringField(8));
            loaded.template_expand = Utf8ToWide(query.getStringField(9));
            loaded.printpic = query.getIntField(10);
        });
    // Negative means the query failed and 0 that no row has this id; the caller gets false for
    // both.
    if (rows <= 0)
        return false;
    record = std::move(loaded);
    return true;
}

InvoiceTemplateWrite SaveInvoicePrintTemplate(CUserDB& db, _tag_InvoicePrintTemplate& record)
{
    // A negative id counts as success with 0 changes, and the database is not even opened.
    if (record.id < 0)
        return {true, 0, {}};
    // A printer and a positive page size together set the state to 1; otherwise it is saved as it
    // was, never put back to 0. The change is made in the caller's record and remains there even
    // if the write fails.
    if (!record.printer_name.empty() && record.page_width > 0 && record.page_height > 0)
        record.state = 1;
    // Name and position are left out, so saving a template cannot undo a rename or move it in the
    // list.
    return Run(db,
               "update custom_invoice_print_templates2 set state=?,page_width=?,page_height=?,"
               "printer_name=?,client_left=?,client_top=?,picfilename=?,printpic=?,"
               "template_expand=? where id=?;",
               {record.state, record.page_width, record.page_height, record.printer_name,
                record.client_left, record.client_top, record.picfilename, record.printpic,
                record.template_expand, record.id});
}

bool LoadInvoiceTemplateList(CUserDB& db, std::vector<InvoiceTemplateListRow>& rows)
{
    rows.clear();
    if (!EnsureOpen(db))
        return false;
    return ForEachRow(db,
                      L"select id,name,position from custom_invoice_print_templates2 order by "
                      L"position asc;",
                      "invoice template list", [&](const CppSQLite3Query& query, int) {
                          rows.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1)),
                                          query.getIntField(2)});
                      }) >= 0;
}

InvoiceTemplateWrite InsertInvoiceTemplate(CUserDB& db, const std::wstring& name, int position)
{
    const std::wstring empty;
    // A new template starts in state 0 without a printer, at 300 by 600 and with printpic 1. The
    // final true asks for the row id instead of the change count.
    return Run(db,
               "insert into custom_invoice_print_templates2(state,name,position,page_width,"
               "page_height,printer_name,client_left,client_top,picfilename,printpic,"
               "template_expand) values(?,?,?,?,?,?,?,?,?,?,?);",
               {0, name, position, 300, 600, empty, 0, 0, empty, 1, empty}, true);
}

InvoiceTemplateWrite RenameInvoiceTemplate(CUserDB& db, int id, const std::wstring& name)
{
    return Run(db, "update custom_invoice_print_templates2 set name=? where id=?;", {name, id});
}

InvoiceTemplateWrite DeleteInvoiceTemplate(CUserDB& db, int id, const std::wstring& programFolder)
{
    InvoiceTemplateWrite write =
        Run(db, "delete from custom_invoice_print_templates2 where id=?;", {id});
    // The row goes first, so a failed delete leaves the element file in place. If only the file
    // cannot be moved, ok stays true and error carries the message, so callers must look at error
    // even after a success.
    if (write.ok && !SetAsideTemplateElements(programFolder, InvoiceTemplateElementsName(id)))
        write.error = L"模板已删除，但其元素文件无法移走";
    return write;
}

// Id 7 gives "invoice_printtemplate_7". Changing the pattern would cut existing templates off from
// their element files.
std::wstring InvoiceTemplateElementsName(int id)
{
    return L"invoice_printtemplate_" + std::to_wstring(id);
}
