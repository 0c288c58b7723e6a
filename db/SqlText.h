#pragma once

// Small helpers for SQL text built by the program; the literal quoting
// itself is the helper library's (common/SqlLiteral.h).

#include "common/SqlLiteral.h"

#include <string>
#include <string_view>

/// The statement with the contents of every apostrophe-quoted literal
/// replaced by "***", so a failed statement can be logged without the
/// sessions, tokens and buyer data it carries. Identifiers and numbers stay.
std::string MaskSqlLiterals(std::string_view sql);
