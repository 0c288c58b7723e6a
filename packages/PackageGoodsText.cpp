/*
 * Composes the goods texts of one package from its parallel per-item lists. The custom-area print
 * data is built on top of the goods text: text, then JSON, then GBK bytes, then Base64. The row
 * summary takes a separate path that ignores the print settings and the database.
 */
#include "packages/PackageGoodsText.h"

#include "common/Base64.h"
#include "common/JsonWriteHelpers.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"
#include "printing/CloudPrintHost.h"

namespace {

// Copies just the fields ComposeGoodsText works from, which keeps that function independent of
// CPackageInfo.
GoodsTextSource SourceOf(const CPackageInfo& package)
{
    GoodsTextSource source;
    source.oidcount = package.oidcount;
    source.num_iids = package.num_iids;
    source.titles = package.titles;
    source.nums = package.nums;
    source.sku_property_names = package.sku_property_names;
    source.outer_iids = package.outer_iids;
    source.buyer_messages = package.buyer_messages;
    source.seller_memos = package.seller_memos;
    source.seller_flags = package.seller_flags;
    source.seller_nick = package.seller_nick;
    source.custom1 = package.custom1;
    source.custom2 = package.custom2;
    source.custom3 = package.custom3;
    return source;
}

} // namespace

void BuildGoodsText(const CPackageInfo& package, const PackagePrintSettings& settings, CUserDB& db,
                    GoodsTextHolder& holder)
{
    holder.titles = package.titles;
    holder.outer_iids = package.outer_iids;
    holder.sku_property_names = package.sku_property_names;
    holder.custom1 = package.custom1;
    holder.custom2 = package.custom2;
    holder.custom3 = package.custom3;
    // The lambda borrows db by reference and is used during this call only; it looks up a short
    // title by the item's num_iid.
    holder.goodsText =
        ComposeGoodsText(SourceOf(package), settings.goods,
                         [&db](const std::wstring& numIid) { return db.GetSubTitle(numIid); });
}

std::wstring BuildCustomAreaPrintData(const CPackageInfo& package,
                                      const PackagePrintSettings& settings, CUserDB& db)
{
    GoodsTextHolder holder;
    BuildGoodsText(package, settings, db, holder);
    Json::Value data(Json::objectValue);
    JsonSetString(data, "orvane_goodsinfo", holder.goodsText.c_str(), L"");
    Json::Value root(Json::objectValue);
    root["data"] = data;
    JsonSetString(root, "templateURL", CloudPrintTemplateAddress(kCustomAreaTemplatePath).c_str());
    // The conversion to GBK must precede Base64, since the encoding covers bytes, not characters.
    // The size is the byte count, in which a Chinese character counts as two.
    const std::string bytes = WideToGbk(JsonValueToString(root));
    return Base64EncodeToString(bytes.data(), static_cast<long long>(bytes.size()));
}

std::wstring BuildGoodsSummary(const CPackageInfo& package)
{
    // oidcount drives the loop, and all three lists are split to that count so that index i means
    // the same item in each. With a count of 0 the summary is empty.
    const int count = package.oidcount;
    const auto outerIids = SplitGoodsList(package.outer_iids, count);
    const auto nums = SplitGoodsList(package.nums, count);
    const auto skus = SplitGoodsList(package.sku_property_names, count);
    std::wstring summary;
    for (int i = 0; i < count; ++i) {
        // Markers count from 1. Two items A1 (2 pieces, red) and B2 (1 piece, blue) give marker 1,
        // "A1●2●red", marker 2, "B2●1●blue".
        summary += GoodsItemMarker(i + 1);
        summary += outerIids[i];
        summary += L"●";
        summary += nums[i];
        summary += L"●";
        summary += skus[i];
    }
    return summary;
}
