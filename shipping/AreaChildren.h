#pragma once

// The area lists of the supplementary-order entry: the children of one area
// in the system database's areas table (the provinces are the children of
// area 1). Any thread; the database serialises the statements.

#include <string>
#include <vector>

class CSQLite3DBEx;

struct AreaEntry {
    int id = 0;
    std::wstring name;
};

/// The provinces' parent.
inline constexpr int kCountryAreaId = 1;

/// The children of the area; empty when there are none or the table cannot
/// be read.
std::vector<AreaEntry> LoadAreaChildren(CSQLite3DBEx& db, int parentId);
