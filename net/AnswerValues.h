#pragma once

// How the platform call wrappers read an answer's members: looked up by
// name beneath the given item (its whole depth, first match, never its
// siblings); texts from UTF-8 and trimmed; numbers from their decimal text
// with 0 when empty; flags true exactly for the text "true".

#include "common/JsonItemRef.h"

#include <string>

std::wstring AnswerText(const JsonItemRef& holder, const char* key);
/// Kept within int.
int AnswerInt(const JsonItemRef& holder, const char* key);
bool AnswerFlag(const JsonItemRef& holder, const char* key);
