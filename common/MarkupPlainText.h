#pragma once

// The plain text of a markup tree, for copying: the text of every text block
// in document order (an element before its children), each followed by two
// spaces. A line break inside a block gives a line feed.

#include "common/MarkupElement.h"

#include <string>

/// Empty for a null document (markup that did not parse).
std::wstring GetMarkupPlainText(const MarkupDocument* document);

/// The text inside one element: a hyperlink's or a run's words, a text
/// block's whole content (line breaks as line feeds).
std::wstring GetMarkupInlineText(const MarkupElement& element);
