#pragma once

// The receiver of a supplementary order as it was typed or imported, and
// the address parser that turns a free text into one. Plain values.

#include "net/DaxAddress.h"

#include <functional>
#include <string>

struct SupplementReceiver {
    std::wstring name;
    std::wstring mobile;
    std::wstring phone;
    std::wstring state; ///< province
    std::wstring city;
    std::wstring district;
    std::wstring address; ///< detail address
};

/// The message of the missing required fields of a typed order (name,
/// province, city, detail address, mobile, in this order, then "为必填项");
/// empty when all are present.
std::wstring MissingReceiverFieldsText(const SupplementReceiver& receiver);

/// Splits a free text into address fields: 0 on success, else the parser's
/// failure (ParseAddressByDax's contract); the cancel event (may be null)
/// ends the call early.
using AddressParseFn =
    std::function<int(const std::wstring& text, DaxAddress& address, ManualResetEvent* cancel)>;

/// The vendor's parser with the program's clients.
AddressParseFn VendorAddressParser();
