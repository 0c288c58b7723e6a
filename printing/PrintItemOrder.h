#pragma once

// The user's print-item order: the print ids of print_custom_content_order in
// id order, which orders the parts of every goods text. The order window
// reads the lines (label and print id) and stores them back in one
// transaction. Any thread; the trade database object serialises them.

#include <string>
#include <vector>

class CUserDB;

/// The print ids in id order (a NULL id counts as 0); empty when the query fails.
std::vector<int> LoadPrintItemOrder(CUserDB& db);

/// One part of the order: its print id (a goods-item bit) and its label.
struct PrintCustomContentLine {
    int printid = 0;
    std::wstring printname;

    bool operator==(const PrintCustomContentLine&) const = default;
};

/// The five goods parts in the order used while the table is empty.
const std::vector<PrintCustomContentLine>& DefaultPrintCustomContentLines();

/// The stored lines by id; the default lines when the table is empty or
/// cannot be read (logged).
std::vector<PrintCustomContentLine> LoadPrintCustomContentLines(CUserDB& db);

/// Replaces the stored order by the lines (ids from 1, in their order), all
/// or nothing. Empty on success; otherwise the database's reason, and the
/// stored order is the one before.
std::wstring SavePrintCustomContentOrder(CUserDB& db,
                                         const std::vector<PrintCustomContentLine>& lines);
