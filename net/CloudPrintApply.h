#pragma once

// The records of an e-waybill application: what the package builders ask for
// (one entry per package) and what the service answered. All texts wide,
// owned by the record; copies are deep.

#include <string>
#include <vector>

struct WaybillContact {
    std::wstring city;
    std::wstring detail;
    std::wstring district;
    std::wstring province;
    std::wstring town;
    std::wstring mobile;
    std::wstring name;
    std::wstring phone;
    std::wstring oaid; ///< the receiver's protected-data id; the sender has none
    std::wstring tid;
};

struct CloudPrintItem {
    int count = 0;
    std::wstring name;
};

struct CloudPrintPackageInfo {
    std::wstring id;
    std::vector<CloudPrintItem> items;
    int volume = 0;
    int weight = 0;
};

/// One package of the application.
struct CloudPrintTradeOrderInfo {
    std::wstring logistics_service;
    std::wstring object_id; ///< the builder's package counter, matched in the answer
    std::wstring order_channels_type;
    std::vector<std::wstring> trade_order_list;
    CloudPrintPackageInfo package_info;
    WaybillContact recipient;
    std::wstring template_url;
    std::wstring user_id; ///< empty: the account's user id is sent
    std::wstring extra1;  ///< kept for the caller, not sent
    std::wstring extra2;  ///< kept for the caller, not sent
};

struct CloudPrintApplyRequest {
    std::wstring cp_code;
    std::wstring extra; ///< kept for the caller, not sent
    WaybillContact sender;
    std::vector<CloudPrintTradeOrderInfo> trade_order_infos;
};

struct CloudPrintWaybillItem {
    std::wstring object_id;
    std::wstring waybill_code;
    std::wstring print_data;
    std::wstring parent_waybill_code;
};

struct CloudPrintApplyResponse {
    std::wstring message; ///< the error text of a failed application
    std::vector<CloudPrintWaybillItem> items;
};

/// The question whether a company delivers from the sender to the receiver.
struct ReachableJudgeQuery {
    std::wstring sender_city;
    std::wstring sender_detail;
    std::wstring sender_area;
    std::wstring sender_province;
    std::wstring sender_town;
    std::wstring receiver_city;
    std::wstring receiver_detail;
    std::wstring receiver_area;
    std::wstring receiver_province;
    std::wstring receiver_town;
    std::wstring cp_code;
    std::wstring receiver_oaid;
    std::wstring order_id;
};
