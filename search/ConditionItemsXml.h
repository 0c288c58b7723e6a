#pragma once

// The stored text of a custom condition: an `items` element of `item`
// elements, without declaration or white space, the relation word and the
// values as Base64 of their ANSI code page bytes.

#include "search/CustomConditionItem.h"

#include <optional>
#include <string>
#include <string_view>

std::wstring WriteConditionItems(const CustomConditionItems& items);

/// The items of a stored text; empty for an empty, malformed or foreign text.
CustomConditionItems ReadConditionItems(std::wstring_view text);

/// The first relation word or value the ANSI code page cannot hold (it would
/// be stored as "?" and search for something else); none when all fit.
std::optional<std::wstring> FindValueOutsideAnsiCodePage(const CustomConditionItems& items);
