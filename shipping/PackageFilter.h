#pragma once

// The package filters the package task windows are opened with: SQL
// conditions over packageinfo columns, built from row ids only, so no text a
// user or platform supplied can reach the statement.

#include <span>
#include <string>

/// "id in (1,2,3)"; an empty list matches no package.
std::wstring PackageIdsFilter(std::span<const int> ids);
/// "batch_id in (4,5)"; an empty list matches no package.
std::wstring BatchIdsFilter(std::span<const int> ids);
/// " (id=7)", the one package of a scan.
std::wstring SinglePackageFilter(int id);
