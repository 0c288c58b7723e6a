/*
 * Reads the child areas of one parent from the areas table, converting names from UTF-8. The query
 * asks for no order, so callers cannot count on one.
 */
#include "shipping/AreaChildren.h"

#include "common/TextConversion.h"
#include "db/QueryRows.h"

std::vector<AreaEntry> LoadAreaChildren(CSQLite3DBEx& db, int parentId)
{
    std::vector<AreaEntry> areas;
    ForEachRow(db,
               L"select area_id,area_name from areas where parent_id='" +
                   std::to_wstring(parentId) + L"';",
               "area list", [&](const CppSQLite3Query& query, int) {
                   areas.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1))});
               });
    return areas;
}
