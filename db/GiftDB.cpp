/*
 * Describes the gift database as a list of tables, each with its create statement and its index
 * statements, and brings an opened file up to that list. CreateTables passes the list to
 * CreateMissingTables and then adds two more indexes on package. GiftDBTables hands out the same
 * list, so a reader of the schema and the creation step cannot disagree.
 */
#include "db/GiftDB.h"

namespace {

// The parcel columns, shared by package and its copy table package_tmp.
#define DAX_GIFT_PACKAGE_COLUMNS                                                                   \
    "(id integer primary key,express_code varchar(16),goods_code varchar(16),"                     \
    "express_name varchar(64),goods_name varchar(64),price integer,seller_nick varchar(64),"       \
    "buyer_nick varchar(64),tids varchar(128),receiver_city varchar(64),"                          \
    "receiver_detail varchar(256),receiver_district varchar(64),receiver_provice varchar(64),"     \
    "receiver_town varchar(64),receiver_mobile varchar(64),receiver_name varchar(64),"             \
    "receiver_phone varchar(64),cp_code varchar(16),waybill_code varchar(32),print_data text,"     \
    "consign_status varchar(32),consign_time varchar(32),memo varchar(128),created varchar(32),"   \
    "modified varchar(32),dbcreated varchar(32),dbmodified varchar(32));"

// One macro supplies the columns of package and package_tmp, so a column added there reaches both
// create statements and rows can be copied between them column by column. In SQLite an "integer
// primary key" is the row id, which is assigned when an insert leaves id out, as the parcel insert
// does.
const TableSchema kGiftDBTables[] = {
    {"package",
     "create table package" DAX_GIFT_PACKAGE_COLUMNS,
     {"create index index_package on package(id);"}},
    {"package_tmp", "create table package_tmp" DAX_GIFT_PACKAGE_COLUMNS, {}},
    {"express",
     "create table express(id integer primary key,express_name varchar(128),"
     "express_code varchar(32),express_desc varchar(256),goods_name varchar(128),"
     "goods_code varchar(32),express_price integer,goods_price integer,isdefault integer);",
     {}},
    {"senderinfo",
     "create table senderinfo(id integer primary key,sender_city varchar(64),"
     "sender_detail varchar(256),sender_district varchar(64),sender_provice varchar(64),"
     "sender_town varchar(32),sender_mobile varchar(64),sender_name varchar(64),"
     "sender_phone varchar(64),isdefault integer);",
     {}},
    {"dict",
     "create table dict(id integer primary key,type integer,name varchar(128),code varchar(32),"
     "desc varchar(256),price integer);",
     {}},
    {"systemconfig",
     "create table systemconfig(userkey integer,value varchar(64),ivalue integer);",
     {}},
    {"userconfig",
     "create table userconfig(userkey integer,username varchar(64),value varchar(64),"
     "ivalue integer);",
     {}},
};

#undef DAX_GIFT_PACKAGE_COLUMNS

} // namespace

// The span views a static array, so it stays valid for the whole run and callers need not copy it.
std::span<const TableSchema> GiftDBTables()
{
    return kGiftDBTables;
}

int CGiftDB::CreateTables()
{
    // This has to come first: the index statements below fail when package does not exist yet.
    // Their "if not exists" lets them run again on a file that already has the indexes.
    CreateMissingTables(*this, kGiftDBTables);
    // The gift list reads its page in the order of its time column; a file
    // of an earlier version gets the indexes at its next opening.
    ExecDML("create index if not exists index_package_created on package(created);"
            "create index if not exists index_package_dbcreated on package(dbcreated);");
    return 1;
}
