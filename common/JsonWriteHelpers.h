#pragma once

// Building JSON request bodies with jsoncpp. Texts go into the values as code
// page 936 bytes and the written JSON is code page 936 text, turned into wide
// text at the end. No state; any thread.

#include <json/value.h>
#include <string>
#include <vector>

/// Replaces every backslash byte by a space unless it starts a pair "\\" or
/// "\"", which is kept whole. Reads the text as code page 936, so the second
/// byte of a double-byte character (which may be 0x5C) is never touched.
std::string SanitizeJsonBackslashes(const std::string& text);

/// Stores text (code page 936, lone backslashes blanked) under key; when text
/// is null or empty stores defaultText (converted, not blanked) instead, and
/// when that is null too leaves the member out. Does nothing when value is
/// neither null nor an object, or key is null.
void JsonSetString(Json::Value& value, const char* key, const wchar_t* text,
                   const wchar_t* defaultText = nullptr);

/// Stores the member "need_encrypt" as the string "true".
void JsonSetNeedEncrypt(Json::Value& value);

/// Stores the strings as an array in list order, or null for an empty list.
void JsonSetStringArray(Json::Value& value, const char* key, const std::vector<std::wstring>& list);

/// The compact JSON text of value (members sorted by key, no blanks between
/// tokens) followed by one line feed. Strings escape only the double quote,
/// the backslash and control characters; bytes of 0x80 and above are written
/// as they are.
std::wstring JsonValueToString(const Json::Value& value);
