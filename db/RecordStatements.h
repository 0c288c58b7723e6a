#pragma once

// The shared machinery of the trade and sub-order statements: a column table
// that ties each column to its record field, the field-list rule, the value
// forms and the row reader. The tables themselves live in
// TradeStatements.cpp and OrderStatements.cpp.
//
// Field list: column names separated by commas, with a comma also before the
// first and after the last. A column is written when the list is empty or
// holds its name with a comma on both sides; the closing state and time
// columns are always written.

#include "db/CppSQLite3.h"
#include "db/SqlText.h"

#include <span>
#include <string>
#include <string_view>

enum class ColumnKind {
    Text,
    Integer, ///< written as its decimal number
    Flag,    ///< written as 1 for any non-zero field, else 0
};

template <typename Record> struct RecordColumn {
    const wchar_t* name;
    ColumnKind kind;
    std::wstring Record::*text;
    int Record::*number; ///< both null: a column the record has no field for
};

template <typename Record>
constexpr RecordColumn<Record> TextColumn(const wchar_t* name, std::wstring Record::*field)
{
    return {name, ColumnKind::Text, field, nullptr};
}

template <typename Record>
constexpr RecordColumn<Record> NumberColumn(const wchar_t* name, ColumnKind kind,
                                            int Record::*field)
{
    return {name, kind, nullptr, field};
}

/// True when the column is written under the field list.
bool IsColumnSelected(std::wstring_view fieldList, std::wstring_view column);

/// The time stamp of a statement: local time plus the platform clock
/// offset, "%04d-%02d-%02d %02d:%02d:%02d".
std::wstring PlatformStampNow();

void AppendDecimal(std::wstring& out, int value);

/// The names joined by "," with no comma at either end.
template <typename Record>
std::wstring JoinColumnNames(std::span<const RecordColumn<Record>> columns)
{
    std::wstring names;
    for (const RecordColumn<Record>& column : columns) {
        if (!names.empty())
            names += L',';
        names += column.name;
    }
    return names;
}

template <typename Record>
int ColumnNumber(const RecordColumn<Record>& column, const Record& record)
{
    const int value = record.*column.number;
    return column.kind == ColumnKind::Flag ? (value != 0 ? 1 : 0) : value;
}

/// "update <table> set name=value,...,dbstate=2,dbmodified='<stamp>'" and the
/// WHERE clause, which the caller has quoted.
template <typename Record>
std::wstring BuildUpdateStatement(std::wstring_view table,
                                  std::span<const RecordColumn<Record>> columns,
                                  std::wstring_view fieldList, const Record& record,
                                  std::wstring_view whereClause)
{
    std::wstring sql;
    sql.reserve(4096);
    sql += L"update ";
    sql += table;
    sql += L" set ";
    for (const RecordColumn<Record>& column : columns) {
        if (!IsColumnSelected(fieldList, column.name))
            continue;
        sql += column.name;
        sql += L'=';
        if (column.kind == ColumnKind::Text)
            AppendSqlQuoted(sql, record.*column.text);
        else
            AppendDecimal(sql, ColumnNumber(column, record));
        sql += L',';
    }
    sql += L"dbstate=2,dbmodified=";
    AppendSqlQuoted(sql, PlatformStampNow());
    sql += whereClause;
    return sql;
}

/// "insert into <table>(names,<closing names>) values (values,<closing
/// values>'<stamp>','<stamp>');": numbers are quoted like texts.
template <typename Record>
std::wstring BuildInsertStatement(std::wstring_view table,
                                  std::span<const RecordColumn<Record>> columns,
                                  std::wstring_view fieldList, const Record& record,
                                  std::wstring_view closingNames, std::wstring_view closingValues)
{
    std::wstring names;
    std::wstring values;
    names.reserve(2048);
    values.reserve(4096);
    for (const RecordColumn<Record>& column : columns) {
        if (!IsColumnSelected(fieldList, column.name))
            continue;
        names += column.name;
        names += L',';
        if (column.kind == ColumnKind::Text) {
            AppendSqlQuoted(values, record.*column.text);
        } else {
            values += L'\'';
            AppendDecimal(values, ColumnNumber(column, record));
            values += L'\'';
        }
        values += L',';
    }
    const std::wstring stamp = PlatformStampNow();
    std::wstring sql;
    sql.reserve(names.size() + values.size() + 128);
    sql += L"insert into ";
    sql += table;
    sql += L'(';
    sql += names;
    sql += closingNames;
    sql += L") values (";
    sql += values;
    sql += closingValues;
    AppendSqlQuoted(sql, stamp);
    sql += L',';
    AppendSqlQuoted(sql, stamp);
    sql += L");";
    return sql;
}

std::wstring ReadTextField(const CppSQLite3Query& query, int index);

/// Reads the row's columns by index into their fields (NULL gives "" or 0;
/// an integer column holding text gives its leading number). Returns the
/// number of fields filled.
template <typename Record>
int ReadRecordRow(const CppSQLite3Query& query, std::span<const RecordColumn<Record>> columns,
                  Record& record)
{
    int filled = 0;
    for (int index = 0; index < static_cast<int>(columns.size()); ++index) {
        const RecordColumn<Record>& column = columns[index];
        if (column.text) {
            record.*column.text = ReadTextField(query, index);
            ++filled;
        } else if (column.number) {
            record.*column.number = query.getIntField(index);
            ++filled;
        }
    }
    return filled;
}
