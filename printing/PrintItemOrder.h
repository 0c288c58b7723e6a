#pragma once

// The user's print-item order: the print ids of print_custom_content_order in
// id order, which orders the parts of every goods text. Any thread.

#include <vector>

class CUserDB;

/// The print ids in id order (a NULL id counts as 0); empty when the query fails.
std::vector<int> LoadPrintItemOrder(CUserDB& db);
