#pragma once

// Reads a markup text into a tree. The text is outside input: anything that
// is not well-formed XML with a known root element yields null, never a
// crash. Unknown elements are skipped with their content and unknown
// attributes are ignored; document type declarations are refused, so
// entity definitions cannot expand.

#include "common/MarkupElement.h"

#include <string>
#include <string_view>

/// Deepest nesting accepted; deeper markup does not parse.
inline constexpr int kMarkupMaxDepth = 128;

MarkupDocumentPtr ParseMarkup(std::wstring_view markup);
MarkupDocumentPtr ParseMarkupUtf8(std::string_view markup);
