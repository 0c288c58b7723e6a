/*
 * Holds the values of one waybill request and a table that pairs each parameter name with its
 * member, so that code can walk the table instead of naming 30 fields. The two lists are kept in
 * step by hand: a field added to the struct alone still compiles but is absent from the table.
 */
#pragma once

// GiftWaybillRequest: one order asked of the gift site's waybill method
// "gift.waybill.get". The gift-site client sends each field as the request
// parameter of the same name, in this order (an empty shop_id goes out as
// "49914"). A plain value; copies are deep.

#include <string>

// All strings start empty, so a builder assigns only what it knows.
struct GiftWaybillRequest {
    std::wstring type;
    std::wstring express_code;
    std::wstring goods_code;
    std::wstring sender_city;
    std::wstring sender_detail;
    std::wstring sender_district;
    // The spelling "provice" is also the parameter name in the table; changing the string there
    // changes what is sent.
    std::wstring sender_provice;
    std::wstring sender_town;
    std::wstring sender_mobile;
    std::wstring sender_name;
    std::wstring sender_phone;
    std::wstring tids;
    std::wstring shop_id;
    std::wstring seller_nick;
    std::wstring receiver_city;
    std::wstring receiver_detail;
    std::wstring receiver_district;
    std::wstring receiver_provice;
    std::wstring receiver_town;
    std::wstring receiver_mobile;
    std::wstring receiver_name;
    std::wstring receiver_phone;
    // Supplementary orders fill this with name, mobile and address joined by commas.
    std::wstring receiver_mask_addr;
    std::wstring oaid;
    std::wstring verify_receiver_info;
    std::wstring verify_mobile;
    std::wstring verify_name;
    std::wstring verify_buyer_nick;
    std::wstring verify_buyer_uid;
    std::wstring verify_card;

    // Compares every field, and a newly added one joins in by itself, unlike in the table below.
    // One differing character in any field makes two requests unequal.
    bool operator==(const GiftWaybillRequest&) const = default;
};

/// The fields in request order, as (parameter name, member).
inline constexpr struct {
    // Narrow text, while the values are wide, so a sender has to convert one of them.
    const char* name;
    // Read as request.*field: for the "tids" entry and a request whose tids is L"A1", this yields
    // L"A1".
    std::wstring GiftWaybillRequest::*field;
} kGiftWaybillRequestFields[] = {
    {"type", &GiftWaybillRequest::type},
    {"express_code", &GiftWaybillRequest::express_code},
    {"goods_code", &GiftWaybillRequest::goods_code},
    {"sender_city", &GiftWaybillRequest::sender_city},
    {"sender_detail", &GiftWaybillRequest::sender_detail},
    {"sender_district", &GiftWaybillRequest::sender_district},
    {"sender_provice", &GiftWaybillRequest::sender_provice},
    {"sender_town", &GiftWaybillRequest::sender_town},
    {"sender_mobile", &GiftWaybillRequest::sender_mobile},
    {"sender_name", &GiftWaybillRequest::sender_name},
    {"sender_phone", &GiftWaybillRequest::sender_phone},
    {"tids", &GiftWaybillRequest::tids},
    {"shop_id", &GiftWaybillRequest::shop_id},
    {"seller_nick", &GiftWaybillRequest::seller_nick},
    {"receiver_city", &GiftWaybillRequest::receiver_city},
    {"receiver_detail", &GiftWaybillRequest::receiver_detail},
    {"receiver_district", &GiftWaybillRequest::receiver_district},
    {"receiver_provice", &GiftWaybillRequest::receiver_provice},
    {"receiver_town", &GiftWaybillRequest::receiver_town},
    {"receiver_mobile", &GiftWaybillRequest::receiver_mobile},
    {"receiver_name", &GiftWaybillRequest::receiver_name},
    {"receiver_phone", &GiftWaybillRequest::receiver_phone},
    {"receiver_mask_addr", &GiftWaybillRequest::receiver_mask_addr},
    {"oaid", &GiftWaybillRequest::oaid},
    {"verify_receiver_info", &GiftWaybillRequest::verify_receiver_info},
    {"verify_mobile", &GiftWaybillRequest::verify_mobile},
    {"verify_name", &GiftWaybillRequest::verify_name},
    {"verify_buyer_nick", &GiftWaybillRequest::verify_buyer_nick},
    {"verify_buyer_uid", &GiftWaybillRequest::verify_buyer_uid},
    {"verify_card", &GiftWaybillRequest::verify_card},
};
