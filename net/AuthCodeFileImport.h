#pragma once

// Importing a text file of authorisation codes (ANSI code page, one code per
// line) and turning each code into a stored shop account. Runs on the import
// window's worker thread: it reports through the job sink and stops between
// codes once the stop event is set.

#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "db/AppUserSession.h"
#include "net/ApiResult.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const wchar_t* kImportAuthCodeTitle = L"导入用户授权码，添加用户授权";
inline constexpr const wchar_t* kImportAuthCodeBegin = L"开始导入用户授权码";
inline constexpr const wchar_t* kImportAuthCodeDone = L"完成导入用户授权码";
inline constexpr const wchar_t* kImportAuthCodeStopped = L"退出导入用户授权码";

/// Lines of 10 bytes or fewer are no codes.
inline constexpr size_t kShortestAuthCodeLine = 11;

/// The code lines of the file's bytes: split at every NUL, LF and CR byte,
/// lines shorter than kShortestAuthCodeLine dropped; the last line needs no
/// line end.
std::vector<std::string> SplitAuthCodeLines(std::string_view bytes);

/// Exchanges one code for a login; kApiOk fills it.
using AuthCodeExchange = std::function<ApiResult(const std::wstring& code, AppUserSession& login)>;
/// Stores an exchanged login; false when it could not be stored.
using AuthCodeLoginStore = std::function<bool(const AppUserSession& login)>;

struct AuthCodeImportCounts {
    int codes = 0;    ///< codes tried
    int accepted = 0; ///< codes the platform took (and the store kept)
};

/// Reads the file and exchanges its codes in order, numbering them from 1:
/// "N  CODE  账号：NICK  授权码成功" once the login (application type 1) went
/// to store when there is one, or "N  CODE授权码失败******" for a code the
/// platform refused or whose login store did not keep. A file that
/// cannot be read or is empty gives its error line and nothing else. Stops
/// before the next code once stop is set.
AuthCodeImportCounts ImportAuthCodeFile(const std::filesystem::path& file, IJobSink& sink,
                                        const CStopEvent& stop, const AuthCodeExchange& exchange,
                                        const AuthCodeLoginStore& store);

/// The import window's job: the first line, the import, then the done or
/// stopped line, also in status pane 0. Returns 0: the window stays open.
int RunAuthCodeImportJob(const std::filesystem::path& file, IJobSink& sink, const CStopEvent& stop,
                         const AuthCodeExchange& exchange, const AuthCodeLoginStore& store);
