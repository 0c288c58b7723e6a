/*
 * Accepts an address by its scheme and its bytes alone; host and path are not parsed.
 */
#include "common/WebAddress.h"

#include <algorithm>

bool IsWebAddress(std::string_view address)
{
    const auto startsWithIgnoringCase = [&](std::string_view prefix) {
        return address.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), address.begin(), [](char p, char a) {
                   return p == (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a);
               });
    };
    if (!startsWithIgnoringCase("http://") && !startsWithIgnoringCase("https://"))
        return false;
    // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and count as blanks
    // without the unsigned cast.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}
