#pragma once

// Putting plain text into markup: the characters special to the markup
// become entities, so outside text (names, notices, server messages) can
// never open an element or end an attribute.

#include <string>
#include <string_view>

/// "&", "<", ">", "'" and '"' as entities; fit for text content and for
/// attribute values in either quote.
std::wstring EscapeMarkupText(std::wstring_view text);

/// Escaped text whose line feeds become line breaks, for a text block.
std::wstring MarkupInlinesFromPlainText(std::wstring_view text);
