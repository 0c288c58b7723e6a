#pragma once

// The SQL expression of a custom condition over tradeorder (alias a) and
// trade (alias b), as the list frames add it to their queries.

#include "common/TimeTexts.h"
#include "search/CustomConditionItem.h"

#include <string>

/// The expression of the items; empty when no row contributes. Days rows
/// compare with the moment N days before `now`. The structure comes from the
/// bracket rows alone (ids and depths are not trusted); a row that gives
/// nothing takes its joiner with it, so no level starts with a joiner and an
/// empty bracket leaves no "()"; a bracket left open is closed at the end.
std::wstring BuildConditionSql(const CustomConditionItems& items, TimeValue now);
