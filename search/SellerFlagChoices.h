#pragma once

// The seller flag as the memo dialogs offer it: the choice list in its
// order, and the caption sent as the flag tag of a memo append.

#include <string>
#include <vector>

/// The flag value that leaves a trade's flag unchanged.
inline constexpr int kSellerFlagUnchanged = -1;

struct SellerFlagChoice {
    const wchar_t* caption;
    int flag;
};

/// "不选(不修改)" (-1) first, then the red to peach flags 1-10, gray (0) last.
const std::vector<SellerFlagChoice>& SellerFlagChoices();

/// The caption of flags 1-10; "灰旗" for every other value.
std::wstring SellerFlagTag(int flag);
