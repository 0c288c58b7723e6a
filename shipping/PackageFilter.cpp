/*
 * Builds the SQL conditions that select packages by id or by batch.
 */
#include "shipping/PackageFilter.h"

namespace {

// Ids 3 and 7 on column id give "id in (3,7)"; no ids give "id in ()", which SQLite accepts and
// matches to no row.
std::wstring InList(const wchar_t* column, std::span<const int> ids)
{
    std::wstring filter = std::wstring(column) + L" in (";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            filter += L',';
        filter += std::to_wstring(ids[i]);
    }
    return filter + L')';
}

} // namespace

std::wstring PackageIdsFilter(std::span<const int> ids)
{
    return InList(L"id", ids);
}

std::wstring BatchIdsFilter(std::span<const int> ids)
{
    return InList(L"batch_id", ids);
}

std::wstring SinglePackageFilter(int id)
{
    return L" (id=" + std::to_wstring(id) + L")";
}
