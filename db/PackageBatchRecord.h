#pragma once

// A package row read together with its batch, as the package loaders return
// it: the package and five texts the package record has no field for.

#include "db/PackageInfo.h"

#include <string>

struct PackageBatchRecord : CPackageInfo {
    std::wstring batch_name;    ///< empty when the batch row is missing
    std::wstring batch_created; ///< empty when the batch row is missing
    std::wstring consign_time;
    std::wstring package_memo;
    std::wstring package_ex; ///< external package number

    bool operator==(const PackageBatchRecord&) const = default;
};
