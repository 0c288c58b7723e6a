#pragma once

// The one family of converters between wide text (std::wstring), UTF-8
// (std::string), the ANSI code page (a setting, "CP936" unless changed) and
// code page 936 (fixed, for the JSON writer's text).
//
// Conversions never fail loudly: a null or empty input gives an empty result;
// an input sequence that is not valid in its encoding becomes U+FFFD, and a
// character the target code page lacks becomes "?" (the platform's default
// character). Embedded NUL characters of a view are converted like any other;
// the pointer overloads stop at the terminator. All functions may run on any
// thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

/// Code page numbers accepted by WideToMultiByteAlloc.
constexpr unsigned kCodePageAnsi = 0;  ///< the ANSI code page setting
constexpr unsigned kCodePage936 = 936; ///< GBK
constexpr unsigned kCodePageUtf8 = 65001;

/// Sets the iconv name of the ANSI code page; an empty name restores "CP936".
void SetAnsiCodePage(std::string_view iconvName);
/// The iconv name of the ANSI code page.
std::string AnsiCodePage();

// UTF-16 (wide) to the ANSI code page.
std::string WideToAnsi(std::wstring_view text);
std::string WideToAnsi(const wchar_t* text);
std::string WideToAnsiCString(const wchar_t* text);
std::string CStringWToA(const std::wstring& text);
std::string WideToCStringA(const wchar_t* text);

/// True when every character of the text survives a trip through the ANSI
/// code page (none would be stored as "?").
bool FitsAnsiCodePage(std::wstring_view text);

// The ANSI code page to wide.
std::wstring AnsiToWide(std::string_view text);
std::wstring AnsiToWide(const char* text);
std::wstring AnsiToCString(const char* text);
std::wstring CStringAToW(const std::string& text);
std::wstring AnsiToCStringW(const char* text);

// UTF-8 and wide. Lone surrogates in wide text become U+FFFD; a high and low
// surrogate in a row (UTF-16 units held in a wide string) join into one
// character.
std::wstring Utf8ToWide(std::string_view text);
std::wstring Utf8ToWide(const char* text);
std::wstring Utf8ToCString(const char* text);
/// Utf8ToWide into a caller's buffer of at least text.size() characters, for
/// converting piece by piece without a new string each time; returns the
/// number of characters written.
size_t Utf8ToWideInto(std::string_view text, wchar_t* out);
std::string WideToUtf8A(std::wstring_view text);
std::string WideToUtf8A(const wchar_t* text);
/// WideToUtf8A in two steps, for writing many texts into one buffer: the
/// bytes a text takes, then the text written at out (returns its end).
size_t WideToUtf8Length(std::wstring_view text);
char* WideToUtf8Into(std::wstring_view text, char* out);
std::string WideToUtf8CStringA(const wchar_t* text);

/// Converts a zero-terminated wide text to kCodePageUtf8, kCodePageAnsi or
/// kCodePage936 into a new zero-terminated buffer. Null for a null input or
/// an unknown code page.
std::unique_ptr<char[]> WideToMultiByteAlloc(const wchar_t* text, unsigned codePage);
/// ANSI code page text to a new zero-terminated wide buffer; null for null.
std::unique_ptr<wchar_t[]> AnsiToWideAlloc(const char* text);
/// UTF-8 to the ANSI code page in a new zero-terminated buffer; null only for
/// a null input (a failed conversion gives an empty buffer).
std::unique_ptr<char[]> Utf8ToAnsiAlloc(const char* text);
/// A new zero-terminated copy of a wide text; null for null.
std::unique_ptr<wchar_t[]> WideStrDup(const wchar_t* text);

// Code page 936 whatever the ANSI setting is.
std::wstring GbkToWide(const std::string& text);
std::string WideToGbk(const std::wstring& text);

/// 1 when the first length bytes read as UTF-8 by the lenient import rule
/// (lone continuation bytes pass; truncated or broken sequences fail), else 0.
/// An empty buffer gives 1; a null pointer with a length gives 0.
int IsUtf8Text(const void* bytes, size_t length);

/// True when the text is well-formed UTF-8: no broken, overlong or surrogate
/// sequences and nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view text);

/// The length of a wide text in UTF-16 code units (characters above U+FFFF
/// count twice), whatever the size of wchar_t.
size_t Utf16Length(std::wstring_view text);

/// UTF-16 code units to wide text: a high and low surrogate in a row join
/// into one character where wchar_t holds 32 bits; lone surrogates become
/// U+FFFD.
std::wstring Utf16ToWide(std::u16string_view units);
/// Wide text to UTF-16 code units (characters above U+FFFF as surrogate
/// pairs); lone surrogates become U+FFFD.
std::u16string WideToUtf16(std::wstring_view text);
