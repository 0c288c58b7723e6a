#pragma once

// The start-up and shut-down of the process, without its windows: the order
// of the steps between the single-instance check and the main frame, and the
// steps after the main loop. The application object (CDaxClientApp) runs them
// on the UI thread and adds the window steps around them.

#include "platform/SingleInstanceLock.h"
#include "platform/SystemSettings.h"

#include <filesystem>
#include <functional>

/// The subsystems that start-up hands over to. Each belongs to its own
/// library and is filled by ProgramStartUpHooks(); an empty hook means the
/// subsystem is not part of this build, and start-up goes on without it.
struct StartUpHooks {
    /// Keys the databases with the passphrase of the loaded settings file and
    /// opens the system database (creating its missing tables). Its failures
    /// are the database's to log; start-up does not look at the result.
    std::function<void(const SystemSettings& settings, const std::filesystem::path& file)>
        openSystemDatabase;
    /// Gives the HTTP transport, the API clients and the credential list their
    /// values from the loaded settings file (endpoints, CA file, body cap,
    /// application credentials).
    std::function<void(const SystemSettings& settings)> configureApiClients;
    /// Locates the decryption kit, installs it when missing and starts its
    /// proxy, with the kit's settings taken from the loaded settings file;
    /// failures are logged there and start-up goes on.
    std::function<void(const SystemSettings& settings)> startDecryptionKit;
    /// Registers the stored shop accounts in memory and starts their network
    /// steps on a worker, so the main frame's panes can list them and the
    /// window comes up without waiting for the network.
    std::function<void(const SystemSettings& settings)> restoreShopAccounts;
    /// Stops and joins the restore's worker at shut-down.
    std::function<void()> stopShopAccountRestore;
    /// Closes and releases every per-account goods database at shut-down.
    std::function<void()> releaseGoodsDatabases;
};

/// The hooks of every subsystem this program is built with.
StartUpHooks ProgramStartUpHooks();

/// The message a second start from the same program folder shows.
inline constexpr const char* kSecondInstanceMessage =
    "你已运行了一个Orvane管理软件，如果你想运行多个Orvane管理软件，请将程序拷贝到其他目录下运行，"
    "因为数据文件不支持多进程！";

/// The file whose lock marks the folder's running instance.
std::filesystem::path InstanceLockFile(const std::filesystem::path& programFolder);

/// Settings, folders, log, version line, API client endpoints, system
/// database, crash handler, decryption kit and the shop accounts, in this order, for the program in
/// programFile whose folder (with its trailing separator) is programFolder. Nothing here ends the
/// start: a missing settings file leaves the defaults, folders that cannot be created and a log
/// that cannot be opened are passed over.
void PrepareProcess(SystemSettings& settings, const std::filesystem::path& programFolder,
                    const std::filesystem::path& programFile, const StartUpHooks& hooks);

/// Stops the account restore, releases the goods databases, writes the close line and shuts the log
/// down.
void ShutDownProcess(const StartUpHooks& hooks);

/// A window rectangle in screen pixels.
struct FrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FrameRect&) const = default;
};

/// The main frame's place: three quarters of the screen, centred.
FrameRect MainFrameRect(int screenWidth, int screenHeight);
