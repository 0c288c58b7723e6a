#pragma once

// A seller's subscription to one logistics company's e-waybill service, as
// read back from its stored form: the branch accounts that hand out waybill
// numbers, their ship-from addresses and the services they offer. Plain data.

#include "net/AddressParts.h"

#include <string>
#include <vector>

struct WaybillServiceAttribute {
    std::wstring attribute_code;
    std::wstring attribute_name;
    std::wstring attribute_type;
};

struct WaybillService {
    std::wstring service_name;
    std::wstring service_code;
    std::wstring service_desc;
    bool required = false; ///< the answer's "required" is the text "true"
    std::vector<WaybillServiceAttribute> attributes;
};

struct WaybillBranchAccount {
    int allocated_quantity = 0;
    std::wstring branch_code;
    std::wstring branch_name; ///< kUnnamedBranchName when the answer had none
    int branch_status = 0;
    int cancel_quantity = 0;
    int print_quantity = 0;
    int quantity = 0;
    std::vector<AddressParts> addresses; ///< ship-from addresses
    std::vector<WaybillService> services;
    /// The last service's "service_attribute_dto" as JSON, Base64-encoded.
    std::wstring service_attributes;
    std::wstring segment_code;
};

struct WaybillSubscription {
    int cp_type = 0;
    std::wstring cp_code;
    std::vector<WaybillBranchAccount> branch_accounts;
};

/// The name shown for a branch account the service left unnamed.
inline constexpr const wchar_t* kUnnamedBranchName = L"未命名服务网点";
