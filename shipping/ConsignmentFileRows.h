#pragma once

// The row walk the file consignments share: the file is read again at the
// start of the run, the header row skipped, a stop tested before each row.

#include "common/CsvSplitter.h"
#include "common/ImportMessages.h"
#include "common/JobSink.h"

#include <functional>
#include <string>

class ManualResetEvent;

inline constexpr const wchar_t* kFileRowsFailedText = L"解析csv文件失败";
inline constexpr const wchar_t* kCancelledText = L"取消任务";

/// Calls consignRow for each row after the header. An unreadable file is the
/// line "解析csv文件失败" and false; a stop ends the walk with "取消任务".
bool ForEachConsignmentRow(IJobSink& sink, const std::wstring& path, ManualResetEvent* stop,
                           const ImportMessageFn& showMessage,
                           const std::function<void(const CsvRow&)>& consignRow);
