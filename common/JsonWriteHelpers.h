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

// UTF-8 forms of the same rules, for request texts that must carry every
// character (code page 936 turns what GBK lacks into "?"). Identical output for
// text that GBK can hold, read back as UTF-8.

/// Replaces every backslash by a space unless it starts a pair "\\" or "\"",
/// which is kept whole. UTF-8 multi-byte sequences never hold a backslash byte.
std::string SanitizeJsonBackslashesUtf8(const std::string& text);

/// Stores text as UTF-8, lone backslashes blanked; when text is empty stores
/// defaultText (not blanked) instead, or leaves the member out when that is
/// null. Does nothing when value is neither null nor an object.
void JsonSetStringUtf8(Json::Value& value, const char* key, const std::wstring& text,
                       const wchar_t* defaultText = nullptr);

/// Stores the strings (UTF-8) as an array in list order, or null for an empty list.
void JsonSetStringArrayUtf8(Json::Value& value, const char* key,
                            const std::vector<std::wstring>& list);

/// The compact JSON text of value (members sorted by key), written as UTF-8
/// and followed by one line feed.
std::string JsonValueToUtf8Text(const Json::Value& value);

/// The compact JSON text of value, written as UTF-8 and followed by one line
/// feed, as wide text.
std::wstring JsonValueToStringUtf8(const Json::Value& value);
