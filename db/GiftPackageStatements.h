#pragma once

// The statements of the gift database's parcel table (package). Field lists
// follow the rule of db/RecordStatements.h. Texts are stored exactly:
// apostrophes are doubled inside their literal. Time stamps are local time
// plus the platform clock offset.

#include "db/GiftRecords.h"

#include <string>
#include <string_view>

/// "update package set ...dbmodified='<stamp>' where id=<id>;" over
/// consign_status, consign_time and memo: with an empty field list those
/// that are not empty, else those the list names (empty ones included).
std::wstring BuildGiftPackageConsignSql(std::wstring_view fieldList, const GiftPackageRow& row);

/// "insert into package(...,dbcreated,dbmodified) values (...);" of the
/// columns the field list names (all for an empty list); the price as its
/// signed decimal number.
std::wstring BuildGiftPackageInsertSql(std::wstring_view fieldList, const GiftPackageRow& row);
