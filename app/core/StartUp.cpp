#include "app/core/StartUp.h"

#include "common/Log.h"
#include "platform/CrashHandler.h"

namespace {

// Names a subsystem this build lacks, once, so a support log shows it.
template <typename Hook, typename... Args>
void RunHook(const Hook& hook, const char* subsystem, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
    else
        LogDebug("%s is not part of this build", subsystem);
}

} // namespace

std::filesystem::path InstanceLockFile(const std::filesystem::path& programFolder)
{
    return programFolder / "daxclient.lock";
}

void PrepareProcess(SystemSettings& settings, const std::filesystem::path& programFolder,
                    const std::filesystem::path& programFile, const StartUpHooks& hooks)
{
    settings.m_programFolder = programFolder;
    settings.m_programFile = programFile;
    LoadMainSettings(settings, programFolder / "daxClient.ini");

    // A folder that cannot be created is not reported: its writers fail on their own.
    for (const char* folder : {"reportstate", "SystemTemplates", "Temp"}) {
        std::error_code ignored;
        std::filesystem::create_directories(programFolder / folder, ignored);
    }

    InitLogging(settings.m_logLevel);
    LogCrit("verson: %ls", settings.m_versionStamp.c_str());

    RunHook(hooks.openSystemDatabase, "the system database", programFolder / "daxsystem.db");
    if (!InstallCrashHandler(programFolder))
        LogError("crash reports are off: the program folder's name is too long");
    RunHook(hooks.startDecryptionKit, "the decryption kit");
}

void ShutDownProcess(const StartUpHooks& hooks)
{
    RunHook(hooks.releaseGoodsDatabases, "the goods databases");
    CloseLogging();
}

FrameRect MainFrameRect(int screenWidth, int screenHeight)
{
    FrameRect rect;
    rect.width = screenWidth * 3 / 4;
    rect.height = screenHeight * 3 / 4;
    rect.left = (screenWidth - rect.width) / 2;
    rect.top = (screenHeight - rect.height) / 2;
    return rect;
}
