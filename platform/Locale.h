#pragma once

// The character type of the C library's conversions. The log formats wide
// text with "%ls", which the C library converts by the locale's character
// type; in the "C" locale any non-ASCII character makes the whole line fail.

/// Keeps the environment's character type when it is UTF-8, otherwise
/// switches LC_CTYPE to C.UTF-8; the C++ global locale takes the same
/// character type over the classic one. Returns false when no UTF-8 locale
/// exists.
bool SelectUtf8CharacterType();
