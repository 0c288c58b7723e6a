#pragma once

// The goods texts of a package: the goods text of the waybill's custom area,
// the custom-area print data that carries it, and the goods summary of the
// builder's rows. Pure apart from the short-title lookup; any thread.

#include "db/PackageInfo.h"
#include "packages/PackagePrintSettings.h"

#include <string>

class CUserDB;

/// The goods text with copies of the texts it was built from.
struct GoodsTextHolder {
    std::wstring goodsText;
    std::wstring titles;
    std::wstring outer_iids;
    std::wstring sku_property_names;
    std::wstring custom1;
    std::wstring custom2;
    std::wstring custom3;
};

/// Fills the holder: the package's texts, and the goods text of
/// ComposeGoodsText with short titles from the trade database's sub_title.
void BuildGoodsText(const CPackageInfo& package, const PackagePrintSettings& settings, CUserDB& db,
                    GoodsTextHolder& holder);

/// Base64 of the code page 936 bytes of
///   {"data":{"orvane_goodsinfo":<goods text>},"templateURL":<address>} + LF
/// where the address is the custom-area standard template's (CloudPrintHost.h)
/// and lone backslashes of the goods text are blanked.
std::wstring BuildCustomAreaPrintData(const CPackageInfo& package,
                                      const PackagePrintSettings& settings, CUserDB& db);

/// The row's goods column: per item its marker, outer id, "●", quantity,
/// "●", sales property, joined with nothing between.
std::wstring BuildGoodsSummary(const CPackageInfo& package);
