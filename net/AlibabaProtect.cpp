/*
 * Finds and runs the decryption kit through two outside programs named by the settings: a path
 * library that reports the kit's folder, and a console installer. Installing hands the installer
 * the setup package and target folder from the settings, while uninstalling first asks the path
 * library where the kit lies. Both go through RunInstaller, which waits for the process. No state
 * is kept between calls.
 */
#include "net/AlibabaProtect.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "net/DecryptionKit.h"
#include "platform/ProcessLauncher.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

constexpr int kFolderCapacity = 1024;

} // namespace

std::wstring CAlibabaProtect::GetSDKDirectoryPath() const
{
    // The interface behind path lives in this library, so the library object has to outlast each
    // use of path.
    DynamicLibrary library;
    auto* path = static_cast<IKitPath*>(QueryKitInterface(
        library, m_settings.InProgramFolder(m_settings.m_pathLibrary), kKitPathInterfaceId));
    if (!path) {
        LogError("CAlibabaProtect::GetSDKDirectoryPath Load AliSafePath.dll error\r\n");
        std::fputs("Load AliSafePath.dll error\n", stdout);
        return {};
    }
    // Zero-filled, so the length search below finds an end even if the library writes the
    // characters without a terminator.
    std::vector<wchar_t> buffer(kFolderCapacity, L'\0');
    if (path->GetPath(buffer.data(), kFolderCapacity) == 0) {
        LogError("CAlibabaProtect::GetSDKDirectoryPath error,please make sure the SDK is "
                 "installed\r\n");
        std::fputs("GetSDKDirectoryPath error,please make sure the SDK is installed\n", stdout);
        return {};
    }
    // A folder that fills the whole buffer comes without its terminator.
    return std::wstring(buffer.data(), wcsnlen(buffer.data(), buffer.size()));
}

void CAlibabaProtect::RunInstaller(const char* operation,
                                   const std::vector<std::string>& arguments) const
{
    const std::string installer = m_settings.InProgramFolder(m_settings.m_installer).string();
    // A time-out or a failing installer run passes silently here; just a failed start is logged,
    // and callers get no result.
    if (LaunchAndWait(installer, arguments, m_settings.m_installerTimeout) ==
        LaunchWaitResult::NotStarted)
        LogError("CAlibabaProtect::%s cannot start the installer %s", operation, installer.c_str());
}

int CAlibabaProtect::InstallSDK() const
{
    RunInstaller("InstallSDK",
                 {"/local_load", m_settings.InProgramFolder(m_settings.m_setupPackage).string(),
                  m_settings.InProgramFolder(m_settings.m_installFolder).string()});
    return 0;
}

void CAlibabaProtect::UninstallSDK() const
{
    RunInstaller("UninstallSDK", {"/unload_third", WideToUtf8A(GetSDKDirectoryPath())});
}
