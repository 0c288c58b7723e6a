#pragma once

// The select list of the package loaders and its row reader. The list reads
// packageinfo under the alias a joined with batchpackage under the alias b:
// every packageinfo column in table order, with b.name and b.created after
// a.invoice_printer_name.

#include "db/CppSQLite3.h"
#include "db/PackageBatchRecord.h"

#include <string>

/// The 55 columns joined by ",".
const std::wstring& GetPackageColumnList();
/// "select <the 55 columns> from packageinfo a left outer join batchpackage b
/// on a.batch_id=b.id", for a where clause to follow.
const std::wstring& GetPackageSelect();

/// Fills the record from a row selected with GetPackageColumnList. dbflag,
/// the print data, parent waybill, consignment flag and printer names are
/// not read: their users select them themselves. NULL gives "" or 0.
void ReadPackageRow(const CppSQLite3Query& query, PackageBatchRecord& record);
