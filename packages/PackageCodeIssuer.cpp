/*
 * Probes the four-digit suffixes from the current time onwards, wrapping from 9999 to 0000.
 */
#include "packages/PackageCodeIssuer.h"

#include "common/TimeTexts.h"

#include <cwchar>

std::wstring CPackageCodeIssuer::Next(const std::wstring& tid, const TakenCode& taken)
{
    int suffix = static_cast<int>(CurrentTime() % 10000);
    for (int tries = 0; tries < 10000; ++tries, suffix = (suffix + 1) % 10000) {
        wchar_t digits[8];
        std::swprintf(digits, 8, L"%04d", suffix);
        std::wstring code = tid + digits;
        // The insert comes first, so a code refused by taken stays in m_issued and is not asked
        // about again.
        if (m_issued.insert(code).second && !(taken && taken(code)))
            return code;
    }
    return tid + L"0000"; // all 10000 codes of the trade issued: no run holds that many
}
