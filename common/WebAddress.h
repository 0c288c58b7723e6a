#pragma once

// The one test of an address the program may hand to a browser or the
// desktop's default handler.

#include <string_view>

/// True for "http://" and "https://" addresses (scheme in any case) with
/// something after the scheme and no blanks or control characters.
bool IsWebAddress(std::string_view address);
