#pragma once

// The insert of one operation-log entry, for the writers that put it into a
// transaction of their own (CUserDB::AddOperLog runs it alone).

#include "db/OperLogType.h"

#include <string>
#include <string_view>

/// "insert into oper_log(...) values (...);" with the texts quoted and the
/// entry stamped `created`.
std::wstring BuildOperLogInsertSql(std::wstring_view tid, std::wstring_view oid,
                                   std::wstring_view packageid, OperLogType type,
                                   std::wstring_view desc, std::wstring_view created);
