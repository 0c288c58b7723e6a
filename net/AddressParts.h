#pragma once

#include <string>

/// A postal address in the platform's parts (a waybill account's ship
/// address, a Doudian sender address).
struct AddressParts {
    std::wstring city;
    std::wstring detail;
    std::wstring district;
    std::wstring province;
    std::wstring town;
};
