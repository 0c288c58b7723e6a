#pragma once

// Small system services several windows and workers share: the system
// version code, starting an installer and waiting for it, the clipboard
// hand-off, the default main-window rectangle and the theme broadcast.

#include <cstdint>
#include <functional>
#include <string>

/// Version codes: 0 (below Windows XP), 51, 52, 60, 61, and kOsVersionOther
/// for every other system.
constexpr int kOsVersionOther = 0x7FFFFFFF;

/// The code of a Windows version from its major and minor numbers.
int OsVersionCodeOf(int major, int minor);
/// The code of the running system; kOsVersionOther on anything but the
/// Windows versions that have a code of their own.
int GetOsVersionCode();

/// Starts program with its parameters (split at blanks; double quotes group)
/// and waits at most waitMs for it to end. No shell is involved. Returns 0
/// when it started (also when it is still running after the wait), else the
/// system's error code. Linux has no elevation verb: the program runs with
/// the caller's rights whatever the version code.
int RunElevatedAndWait(int versionCode, const std::wstring& program, const std::wstring& parameters,
                       int waitMs = 10000);

/// Where CopyTextToClipboard puts its text (Unicode, so no character outside
/// the ANSI code page is lost); set by the window layer at start-up. Returns
/// false when the clipboard cannot be had.
using ClipboardWriter = std::function<bool(const std::wstring& text)>;
void SetClipboardWriter(ClipboardWriter writer);
/// Puts a text on the clipboard as plain text; does nothing for a null or
/// empty text or when no clipboard is available. owner is the window that
/// asks, for the window layer. The narrow form takes ANSI code page bytes.
void CopyTextToClipboard(void* owner, const char* text);
void CopyTextToClipboard(void* owner, const std::wstring& text);

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
/// Three quarters of the screen, centred: the main window's first place.
ScreenRect GetCenteredScreenRect(int screenWidth, int screenHeight);

/// The private message that tells a window the theme changed (wParam the
/// theme command id).
constexpr unsigned kThemeChangeMessage = 0x1398;

/// A window that takes private messages synchronously.
class IWindowMessageTarget {
public:
    virtual ~IWindowMessageTarget() = default;
    virtual void SendWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
};

/// Callback for a walk over child windows: sends the child the theme message
/// with *themeCommandId and returns 1 so that the walk goes on.
int BroadcastThemeProc(IWindowMessageTarget* child, const int* themeCommandId);
