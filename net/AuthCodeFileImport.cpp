#include "net/AuthCodeFileImport.h"

#include "common/AppUserList.h"
#include "common/FilePath.h"
#include "common/TextConversion.h"

#include <fstream>
#include <iterator>

std::vector<std::string> SplitAuthCodeLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        const bool end =
            i == bytes.size() || bytes[i] == '\0' || bytes[i] == '\n' || bytes[i] == '\r';
        if (!end)
            continue;
        if (i - start >= kShortestAuthCodeLine)
            lines.emplace_back(bytes.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

AuthCodeImportCounts ImportAuthCodeFile(const std::filesystem::path& file, IJobSink& sink,
                                        const CStopEvent& stop, const AuthCodeExchange& exchange,
                                        const AuthCodeLoginStore& store)
{
    AuthCodeImportCounts counts;
    std::error_code error;
    // A folder opens as a stream but reads as nothing, which is no empty file.
    std::ifstream in;
    if (!std::filesystem::is_directory(file, error))
        in.open(file, std::ios::binary);
    if (!in.is_open()) {
        sink.Log(LogSeverity::Error, L"导入文件读取失败！文件路径:" + WidePath(file));
        return counts;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        sink.Log(LogSeverity::Error, L"导入文件为空！");
        return counts;
    }
    for (const std::string& line : SplitAuthCodeLines(bytes)) {
        // Each code may wait out the platform's retries; the user's stop is
        // honoured before the next one instead of at the end of the file.
        if (stop.IsSet())
            break;
        const std::wstring code = AnsiToWide(line);
        ++counts.codes;
        AppUserSession login;
        login.appType = kAppTypeTradeShop;
        const std::wstring number = std::to_wstring(counts.codes) + L"  " + code;
        bool accepted = exchange(code, login) == kApiOk;
        login.appType = kAppTypeTradeShop;
        // A shop that could not be kept is not added: its code failed.
        if (accepted && store)
            accepted = store(login);
        if (!accepted) {
            sink.Log(LogSeverity::Info, number + L"授权码失败******");
            continue;
        }
        ++counts.accepted;
        sink.Log(LogSeverity::Info, number + L"  账号：" + login.nick + L"  授权码成功");
    }
    return counts;
}

int RunAuthCodeImportJob(const std::filesystem::path& file, IJobSink& sink, const CStopEvent& stop,
                         const AuthCodeExchange& exchange, const AuthCodeLoginStore& store)
{
    sink.Log(LogSeverity::Info, kImportAuthCodeBegin);
    ImportAuthCodeFile(file, sink, stop, exchange, store);
    const wchar_t* last = stop.IsSet() ? kImportAuthCodeStopped : kImportAuthCodeDone;
    sink.Log(LogSeverity::Info, last);
    sink.SetStatus(0, last);
    return 0;
}
