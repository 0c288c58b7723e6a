#pragma once

// The markup texts of the package builder's status area: a status line, the
// batch summary and the result report. Outside texts (template names,
// platform errors) are escaped, so they can never open an element. Pure.

#include "packages/PackageStore.h"

#include <string>

std::wstring BuildStatusMarkup(const std::wstring& text);

/// The summary shown after loading: the totals and the template name.
std::wstring BuildSummaryMarkup(const PackageTotals& totals, const std::wstring& templateName);

/// The three texts of a result report, which differ between the builders.
struct ResultReportWording {
    const wchar_t* errorHeading;  ///< red, before the error text
    const wchar_t* nothingBuilt;  ///< blue, the whole line when there are no counts
    const wchar_t* countsHeading; ///< blue, above the counts
};
/// The package builder's: waybills.
inline constexpr ResultReportWording kWaybillReportWording{
    L"获取电子面单出错报告：", L"获取面单成功包裹信息为0", L"获取面单成功包裹信息"};
/// The exchange-sheet builder's: decrypted receivers.
inline constexpr ResultReportWording kReceiverReportWording{
    L"获取收件明文信息出错报告：", L"获取收件明文信息成功包裹为0", L"获取收件明文信息成功包裹"};

/// The result report. Without counts: the error and the wording's
/// nothing-built line; with them: the error, then the totals and the
/// template name.
std::wstring BuildResultReportMarkup(const std::wstring& errorText, bool withCounts,
                                     const PackageTotals& totals, const std::wstring& templateName,
                                     const ResultReportWording& wording = kWaybillReportWording);
