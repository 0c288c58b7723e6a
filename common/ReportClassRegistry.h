#pragma once

// Creation of records and cell items from their class names, as the
// toolkit's serialisation does. The program itself creates them directly.

#include "common/ReportRecordItem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CXTPReportRecord;

/// Schema number every registered class carries (versionable).
inline constexpr int kReportClassSchema = 42;

using ReportObjectFactory = std::function<std::unique_ptr<CXTPReportRecordItem>()>;

/// Registers an item class; false when the name is taken already.
bool RegisterReportItemClass(std::wstring name, ReportObjectFactory factory);

/// A new item of the named class, or null for an unknown name.
std::unique_ptr<CXTPReportRecordItem> CreateReportItemByName(std::wstring_view name);

/// A new record of the named class ("CDReportRecordBase"), or null.
std::unique_ptr<CXTPReportRecord> CreateReportRecordByName(std::wstring_view name);
