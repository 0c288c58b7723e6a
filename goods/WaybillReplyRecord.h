#pragma once

// WaybillReplyRecord: four texts that carry one waybill answer back to the
// gift code, read by position. What each producer puts where:
//
//   position | gift site waybill reply | Cainiao cloud-print reply | Cainiao waybill search,
//            |                         | (one per waybill)         | one service attribute
//   ---------+-------------------------+---------------------------+-----------------------
//   1        | left empty              | object_id                 | attribute_code
//   2        | cp_code (company code)  | waybill_code              | attribute_name
//   3        | waybill_code            | print_data                | attribute_type
//   4        | left empty              | parent_waybill_code       | left empty
//
// The gift code reads position 2 as the company code and 3 as the waybill
// number. The Cainiao readers of net/ fill their own named record
// (CloudPrintWaybillItem, the same four values); ToWaybillReplyRecord gives
// it this shape. A plain value; copies are deep.

#include "net/CloudPrintApply.h"

#include <string>

struct WaybillReplyRecord {
    std::wstring position1;
    std::wstring position2;
    std::wstring position3;
    std::wstring position4;

    bool operator==(const WaybillReplyRecord&) const = default;
};

/// A cloud-print reply item by position: object id, waybill number, print
/// data, parent waybill number.
inline WaybillReplyRecord ToWaybillReplyRecord(const CloudPrintWaybillItem& item)
{
    return {item.object_id, item.waybill_code, item.print_data, item.parent_waybill_code};
}
