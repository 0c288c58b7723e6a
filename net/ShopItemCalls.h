#pragma once

// One page of a shop's goods from the platform, for the goods download: the
// goods on sale, or one section ("banner") of the goods in the warehouse.
// Runs on the download's worker and blocks it for the exchange; a failure
// leaves its text in the item client's error text.

#include "net/PlatformCallContext.h"

#include <cstdint>
#include <string>

/// The kind of the goods on sale; every other kind is a warehouse section.
inline constexpr int32_t kShopItemsOnSale = 32;

struct ShopItemQuery {
    int32_t kind = kShopItemsOnSale;
    int32_t page_no = 0;   ///< from 1; 0 is not sent
    int32_t page_size = 0; ///< 0 is not sent
    std::wstring order_by;
    std::wstring end_modified;
};

/// One warehouse section: the kind the download asks for, the platform's
/// banner and the label the download offers it under.
struct WarehouseSection {
    int32_t kind;
    const wchar_t* banner;
    const wchar_t* label;
};

/// Kinds 1, 2, 4, 8 and 16, then the section every other kind asks for
/// (the download uses kind 7 for it).
extern const WarehouseSection kWarehouseSections[6];

/// The section the kind asks for (the last one for any unlisted kind but 32).
const WarehouseSection& WarehouseSectionOf(int32_t kind);

/// Builds the page's request for the kind and runs it; on kApiOk the parsed
/// answer is the caller's. cancel may be null.
ApiResult DownloadShopItems(const std::wstring& nick, const ShopItemQuery& query,
                            ManualResetEvent* cancel, JsonItemRef& answer,
                            const PlatformCallContext& context = DefaultPlatformCallContext());
