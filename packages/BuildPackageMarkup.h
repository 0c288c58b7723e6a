#pragma once

// The markup texts of the package builder's status area: a status line, the
// batch summary and the result report. Outside texts (template names,
// platform errors) are escaped, so they can never open an element. Pure.

#include "packages/PackageStore.h"

#include <string>

std::wstring BuildStatusMarkup(const std::wstring& text);

/// The summary shown after loading: the totals and the template name.
std::wstring BuildSummaryMarkup(const PackageTotals& totals, const std::wstring& templateName);

/// The result report. Without a batch row: the error and "获取面单成功包裹信息为0";
/// with one: the error, then the stored totals and the template name.
std::wstring BuildResultReportMarkup(const std::wstring& errorText, bool hasBatch,
                                     const PackageTotals& totals, const std::wstring& templateName);
