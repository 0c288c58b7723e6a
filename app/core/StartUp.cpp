#include "app/core/StartUp.h"

#include "app/core/PrivateProgramFiles.h"
#include "common/Folders.h"
#include "common/Log.h"
#include "common/PrivateFiles.h"
#include "common/SystemHelpers.h"
#include "common/TextConversion.h"
#include "goods/GiftAppSettings.h"
#include "platform/CrashHandler.h"
#include "platform/Version.h"
#include "printing/CloudPrintHost.h"
#include "printing/PelkClient.h"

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
    // Before anything is written: no file of the program is for other users.
    UsePrivateCreationMask();
    KeepProgramFilesPrivate(programFolder);
    settings.m_programFolder = programFolder;
    settings.m_programFile = programFile;
    LoadMainSettings(settings, programFolder / "daxClient.ini");
    LoadCloudPrintHostSetting(programFolder / "daxClient.ini");
    LoadPelkSettings(g_PelkClient, programFolder / "daxClient.ini");
    LoadGiftAppSettings(programFolder / "daxClient.ini");
    // Linux executables carry no version resource: the build's version stands in.
    SetModuleFileVersion(Utf8ToWide(DAX_FILE_VERSION));

    // A folder that cannot be created is not reported: its writers fail on their own.
    const std::wstring folderText = Utf8ToWide(programFolder.string());
    for (const wchar_t* folder : {L"reportstate/", L"SystemTemplates/", L"Temp/"})
        CreateDirectoryPath(folderText + folder);

    InitLogging(settings.m_logLevel);
    LogCrit("verson: %ls", settings.m_versionStamp.c_str());

    RunHook(hooks.configureApiClients, "the API clients", settings);

    RunHook(hooks.openSystemDatabase, "the system database", settings,
            programFolder / "daxsystem.db");
    if (!InstallCrashHandler(programFolder))
        LogError("crash reports are off: the program folder's name is too long");
    RunHook(hooks.startDecryptionKit, "the decryption kit", settings);
    // Before the main frame is built: its panes list the accounts.
    RunHook(hooks.restoreShopAccounts, "the shop accounts", settings);
}

void ShutDownProcess(const StartUpHooks& hooks)
{
    RunHook(hooks.stopShopAccountRestore, "the shop accounts");
    RunHook(hooks.releaseGoodsDatabases, "the goods databases");
    CloseLogging();
}

FrameRect MainFrameRect(int screenWidth, int screenHeight)
{
    const ScreenRect rect = GetCenteredScreenRect(screenWidth, screenHeight);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}
