#pragma once

// What a batch hands to the storing of its packages: the e-waybill template's
// printer and goods-text settings and the user's print-item order.

#include "printing/GoodsTextRules.h"

#include <string>

struct PackagePrintSettings {
    std::wstring printer_name;
    GoodsTextSettings goods; ///< print_trade_keys, print_splitchar, print-item order
};
