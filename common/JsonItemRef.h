#pragma once

#include "common/TreeNodeRef.h"

#include <cjson/cJSON.h>

/// A cJSON item, owned (deleted with cJSON_Delete, which also deletes the
/// item's following siblings) or only referred to. Callers usually wrap a
/// parsed document's members without ownership and delete the document
/// themselves.
using JsonItemRef = TreeNodeRef<cJSON, cJSON_Delete>;
