#pragma once

// One (trade, sub-order) pair a package carries: a package_oid row.

#include <string>

struct CPackageOid {
    std::wstring tid;
    std::wstring oid;

    bool operator==(const CPackageOid&) const = default;
};
