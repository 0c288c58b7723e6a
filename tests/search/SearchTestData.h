#pragma once

#include "common/TextConversion.h"
#include "tests/support/TestData.h"

#include <string>

namespace daxtest {

/// A fixture of the trade operation tests, as the dialogs hand paths on.
inline std::wstring SearchFixture(const char* name)
{
    return Utf8ToWide((TestDataDir() / "search" / name).string());
}

inline std::wstring ImportFixture(const char* name)
{
    return Utf8ToWide((TestDataDir() / "import" / name).string());
}

} // namespace daxtest
