#pragma once

// Template rows for the choosers: a template of either table with its
// position and state (1 enabled, 0 not configured), added through the
// managers' own inserts; a counter of the writes to userconfig.

#include "db/UserDB.h"
#include "printing/ExchangePrintTemplate.h"
#include "printing/ExpressTemplateList.h"
#include "printing/PrintTemplateChoice.h"

#include <string>

namespace daxtest {

/// The new template's id; <= 0 when it could not be added.
inline int AddChoiceTemplate(CUserDB& db, PrintTemplateTable table, const std::wstring& name,
                             int position, int state)
{
    const bool express = table == PrintTemplateTable::Express;
    const int id = express ? InsertExpressTemplate(db, name, position)
                           : InsertExchangeTemplate(db, name, position).value;
    if (id > 0)
        db.ExecDML(
            std::string("update ") +
            (express ? "custom_express_print_templates" : "custom_exchange_print_templates") +
            " set state=" + std::to_string(state) + " where id=" + std::to_string(id) + ";");
    return id;
}

/// Counts every insert and update of userconfig from now on (DefaultWrites).
inline bool CountUserconfigWrites(CUserDB& db)
{
    return db.ExecDML("create table userconfig_writes(n integer);"
                      "create trigger userconfig_inserted after insert on userconfig "
                      "begin insert into userconfig_writes values(1); end;"
                      "create trigger userconfig_updated after update on userconfig "
                      "begin insert into userconfig_writes values(1); end;") >= 0;
}

inline int UserconfigWrites(CUserDB& db)
{
    CppSQLite3Table table = db.GetTable("select count(*) from userconfig_writes;");
    if (table.numRows() != 1)
        return -1;
    table.setRow(0);
    return table.getIntField(0);
}

} // namespace daxtest
