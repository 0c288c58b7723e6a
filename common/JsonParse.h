#pragma once

// The parser of every JSON text the program reads: cJSON's, with integer
// literals kept exact. cJSON holds numbers only as doubles, which lose digits
// beyond 2^53, and the platform sends 19-digit trade, order and item ids as
// bare numbers. An integer literal that its double does not hold exactly
// becomes a cJSON_Raw item whose text is the literal's digits (sign kept,
// leading zeros dropped; valuedouble and valueint stay as cJSON set them), so
// the readers of JsonReadHelpers and cJSON's printers give those digits.
// Every other item is exactly what cJSON makes of the text.

#include "common/JsonItemRef.h"

#include <string_view>

/// The document parsed from text, owned; empty when the text is not JSON.
/// As with cJSON_ParseWithLength, bytes after the first value are ignored.
JsonItemRef JsonParse(std::string_view text);
