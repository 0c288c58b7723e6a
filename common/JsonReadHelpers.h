#pragma once

// Reading values out of cJSON answers. Texts in the items are UTF-8. No
// state; a tree belongs to the thread that parsed it.
//
// Lookups walk the tree in pre-order (an item, its descendants within the
// depth, then, when asked, the items after it) and compare keys byte for
// byte. Every getter gives an empty text for a missing key, an array or
// object item and an empty holder.

#include "common/JsonItemRef.h"

#include <string>

/// Depth that searches the whole subtree.
inline constexpr int kJsonUnlimitedDepth = 0x7FFFFFFF;

/// The item's value as text: a string's UTF-8 bytes, "false", "true",
/// "null", a printed number, or a raw item's text (the exact digits JsonParse
/// keeps of long integers); empty for arrays, objects and null items.
/// Trimmed of white space at both ends.
std::string JsonItemToStringA(const cJSON* item);

/// As JsonItemToStringA, with strings decoded from UTF-8 (empty when they do
/// not decode).
std::wstring JsonItemToString(const cJSON* item);

/// The first item in document order whose key is key: the held item, its
/// descendants down to depth levels, then, when searchSiblings is set, the
/// held item's following siblings and their descendants. Null when none.
cJSON* JsonFindItem(const JsonItemRef& holder, const char* key, bool searchSiblings, int depth);

/// The first of the held item, its first child, that child's first child and
/// so on whose key is key; null when none. Reaches an answer's response member.
cJSON* JsonFindInFirstChildren(const JsonItemRef& holder, const char* key);

/// Held item and its siblings, whole depth.
std::wstring JsonGetString(const JsonItemRef& holder, const char* key);
/// Held item only (no siblings), down to depth.
std::wstring JsonGetStringEx(const JsonItemRef& holder, const char* key, int depth);
/// Held item only (no siblings), whole depth.
std::string JsonGetStringA(const JsonItemRef& holder, const char* key);
/// Held item and its siblings, down to depth.
std::string JsonGetStringAEx(const JsonItemRef& holder, const char* key, int depth);

/// The held item's key; empty when there is no item or no key.
std::wstring JsonItemKeyName(const JsonItemRef& holder);

/// The held item printed by cJSON's formatted printer (indented, one member
/// per line), as Base64 text of the printed bytes; empty when the holder is
/// empty or printing fails.
std::wstring JsonItemPrint(const JsonItemRef& holder);
