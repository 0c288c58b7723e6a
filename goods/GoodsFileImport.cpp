/*
 * Splits the paths of a file choice into one folder and the file names, then joins them again one
 * at a time for the importer. RunGoodsFileImport puts the job's first and last lines around
 * ImportGoodsFiles, and both report through the same sink. The rows stay in the importer; here
 * they are only tested for being empty.
 */
#include "goods/GoodsFileImport.h"

#include "common/FilePath.h"

#include <filesystem>

namespace {

void LogAndStatus(IJobSink& sink, const std::wstring& text)
{
    sink.Log(LogSeverity::Info, text);
    sink.SetStatus(0, text);
}

} // namespace

ChosenFiles SplitChosenFiles(const std::vector<std::wstring>& paths)
{
    ChosenFiles files;
    for (const std::wstring& path : paths) {
        const std::filesystem::path chosen = Utf8Path(path);
        if (files.names.empty()) {
            files.folder = WidePath(chosen.parent_path());
            // The parent of a file in a drive root already ends in the separator, that of a file
            // in a subfolder does not. ImportGoodsFiles joins folder and name without adding one.
            if (files.folder.empty() ||
                files.folder.back() != std::filesystem::path::preferred_separator)
                files.folder += std::filesystem::path::preferred_separator;
        }
        files.names.push_back(WidePath(chosen.filename()));
    }
    return files;
}

void ImportGoodsFiles(const ChosenFiles& files, CImportCSVFileManage& importer, IJobSink& sink,
                      const CStopEvent& stop)
{
    for (const std::wstring& name : files.names) {
        if (stop.IsSet())
            break;
        const std::wstring path = files.folder + name;
        if (!importer.ImportFile(path))
            sink.Log(LogSeverity::Info, L"导入文件" + path + L"解析失败");
        else if (importer.Rows().empty())
            // A sheet the reader could not use reads as no rows: never as a success.
            sink.Log(LogSeverity::Error, L"导入文件" + path + L"没有可读取的数据");
    }
    // The event is read again here, so a stop set during the last file also ends with the leaving
    // line.
    LogAndStatus(sink, stop.IsSet() ? L"退出文件导入" : L"完成文件导入");
}

void RunGoodsFileImport(const ChosenFiles& files, CImportCSVFileManage& importer, IJobSink& sink,
                        const CStopEvent& stop)
{
    sink.Log(LogSeverity::Info, L"开始导入店铺宝贝");
    ImportGoodsFiles(files, importer, sink, stop);
    LogAndStatus(sink, stop.IsSet() ? L"退出导入店铺宝贝" : L"完成导入店铺宝贝");
}
