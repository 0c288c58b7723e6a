#pragma once

// Storing one package once the waybill service answered for it: the
// packageinfo row with both print texts, its (trade, sub-order) links, the
// waybill fields of its sub-orders, one operation-log row per sub-order,
// then the QIMEN notice of its trades. Runs on the builder's worker thread.
//
// The package's statements form one transaction under the trade database's
// statement lock, so a package is stored whole or not at all and a crash
// cannot leave sub-orders unlinked; the notice follows the commit.

#include "db/PackageInfo.h"
#include "net/CloudPrintApply.h"
#include "net/PlatformCallContext.h"
#include "packages/PackagePrintSettings.h"

#include <string>
#include <vector>

class CUserDB;

/// What the stored packages of a batch add up to.
struct PackageTotals {
    int packageCount = 0;
    int goodsTotal = 0;
    int orderCount = 0;
};

enum class PackageStoreResult {
    Stored,
    NoItem, ///< no answer item of the request's object id has a number and print data
    Failed, ///< a statement failed: everything of the package rolled back
};

/// Stores the first answer item of objectId with a number and print data
/// (FindCloudPrintWaybillItem; other items are logged and left alone): sets the package's
/// waybill_code to the item's, writes the rows, adds the package to totals and sends the notice. On
/// failure errorText gets a text naming the waybill number, which is logged
/// with the package code so the number can be cancelled.
PackageStoreResult
InsertPackages(CUserDB& db, CPackageInfo& package, const std::wstring& objectId,
               const std::vector<CloudPrintWaybillItem>& items,
               const PackagePrintSettings& settings, PackageTotals& totals, std::wstring& errorText,
               const PlatformCallContext& context = DefaultPlatformCallContext());

/// The packageinfo insert of a package with its print texts and local memo.
std::wstring BuildPackageInsertSql(const CPackageInfo& package, const std::wstring& printData,
                                   const std::wstring& customAreaPrintData,
                                   const std::wstring& parentWaybillCode,
                                   const PackagePrintSettings& settings,
                                   const std::wstring& packageMemo = L"");

/// The error of a package whose waybill was issued but that could not be
/// stored: it names the waybill number so the number can be cancelled.
std::wstring PackageNotStoredText(const std::wstring& waybillCode);
/// "保存包裹失败": the head of that error when the number's fate follows it.
inline constexpr const wchar_t* kPackageNotStoredText = L"保存包裹失败";
/// An answer none of whose items carries the package's object id.
inline constexpr const wchar_t* kNoWaybillOfPackageText = L"电子面单返回数据中没有本包裹的面单";

/// Stored print data: Base64 of the UTF-8 bytes of the answer's text.
std::wstring EncodeStoredPrintData(const std::wstring& printData);
