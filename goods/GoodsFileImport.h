#pragma once

// The goods file import of a stock account: the chosen files are read one
// after the other by the importer, which shows its own errors. What a file
// holds is not stored yet: the import only proves each file readable.
// Runs on the import dialog's worker thread; the stop event is tested
// between files.

#include "common/ImportCSVFileManage.h"
#include "common/JobSink.h"
#include "common/StopEvent.h"

#include <string>
#include <vector>

struct ChosenFiles {
    /// Ends in the path separator.
    std::wstring folder;
    std::vector<std::wstring> names;
};

/// The folder of the chosen paths (with a separator at its end) and their
/// names, in order; all chosen paths share one folder.
ChosenFiles SplitChosenFiles(const std::vector<std::wstring>& paths);

/// Reads each file; an unreadable one logs "导入文件%s解析失败" with its path,
/// one read without any row the red "导入文件%s没有可读取的数据".
void ImportGoodsFiles(const ChosenFiles& files, CImportCSVFileManage& importer, IJobSink& sink,
                      const CStopEvent& stop);
/// The whole job with its first and last lines.
void RunGoodsFileImport(const ChosenFiles& files, CImportCSVFileManage& importer, IJobSink& sink,
                        const CStopEvent& stop);
