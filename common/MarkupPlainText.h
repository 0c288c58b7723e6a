#pragma once

// The plain text of a markup tree, for copying: the text of every text block
// in document order (an element before its children), each followed by two
// spaces. A line break inside a block gives a line feed.

#include "common/MarkupElement.h"

#include <string>

/// Empty for a null document (markup that did not parse).
std::wstring GetMarkupPlainText(const MarkupDocument* document);
