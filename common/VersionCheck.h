#pragma once

// What the program does with the vendor's version file: reading the reply,
// the decisions of the check at start (and of "版本检查") and of the about
// box's check, and the texts of the task dialogs they show. No fetching and
// no windows here; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The texts of the version file. A missing element reads as empty.
struct VersionFileInfo {
    std::wstring version;
    std::wstring state;
    /// The page about the notice or the new version; only http(s) addresses
    /// are kept, anything else reads as empty.
    std::wstring url;
    std::wstring content;
    /// The MD5 of the current executable; read, never acted on.
    std::wstring md5file;
    /// The MD5 of the updater program; when named, the updater must match it.
    std::wstring updaterMd5;
};

/// A reply larger than this is no version file.
inline constexpr size_t kMaxVersionFileBytes = 1u << 20;

/// Results of the check at start.
namespace VersionCheckResult {
constexpr int FetchFailed = -1;
constexpr int NotXml = 0;
constexpr int Current = 1;
/// "close": the running version is withdrawn; the process ends after its dialog.
constexpr int Withdrawn = 2;
constexpr int Notice = 3;
constexpr int UpdateOffer = 4;
constexpr int OtherState = 6;
} // namespace VersionCheckResult

/// The fetched reply (empty when the fetch failed), read: FetchFailed,
/// NotXml (also for an oversized reply) or Current with the texts.
struct VersionFileRead {
    int result = VersionCheckResult::FetchFailed;
    VersionFileInfo info;
};
VersionFileRead ReadVersionReply(const std::optional<std::string>& reply);

/// What the check at start shows.
enum class VersionAction {
    None,
    WithdrawnDialog, ///< the task dialog of "close", then the process ends
    NoticeToast,     ///< the upgrade toast titled "重要提醒"
    UpdateToast,     ///< the upgrade toast titled "发现新版本"
};

struct VersionDecision {
    int result = VersionCheckResult::FetchFailed;
    VersionAction action = VersionAction::None;
};

/// The check at start for a read reply and the program's version stamp.
/// State and version compare exactly; any other version counts as new.
VersionDecision DecideStartCheck(const VersionFileRead& read, std::wstring_view versionStamp);

/// What the about box's check shows.
enum class AboutCheckAction { Nothing, NoticeDialog, UpToDateMessage, UpdateDialog };
AboutCheckAction DecideAboutCheck(const VersionFileRead& read, std::wstring_view versionStamp);

/// Answers of the version task dialogs.
namespace VersionAnswer {
constexpr int OpenPage = 1;
constexpr int Later = 2;
constexpr int RunUpdater = 12850;
/// The dialog was closed without a choice.
constexpr int Closed = 0;
} // namespace VersionAnswer

/// A task dialog: window title, icon, main instruction, content, footer,
/// command links, radio buttons and the buttons of the button row.
struct TaskDialogText {
    struct Link {
        int id;
        std::wstring caption;
    };
    enum class Icon { Warning, Information };
    /// Ids of the common buttons, which end the dialog with these values.
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    std::wstring title;
    std::wstring instruction;
    std::wstring content;
    std::wstring footer;
    std::vector<Link> links;
    Icon icon = Icon::Warning;
    /// Radio buttons; the one with the id defaultRadio starts selected.
    std::vector<Link> radios;
    int defaultRadio = 0;
    /// Push buttons of the button row, before the common ones.
    std::vector<Link> buttons;
    bool okButton = false;
    bool cancelButton = false;
    /// The close box and Escape end the dialog with kCancel (else the close
    /// box gives VersionAnswer::Closed and Escape does nothing).
    bool allowCancel = false;
};

/// The dialog of a withdrawn version (owned by the main frame).
TaskDialogText WithdrawnDialogText(const VersionFileInfo& info);
/// The about box's notice and update dialogs.
TaskDialogText AboutNoticeDialogText(const VersionFileInfo& info);
TaskDialogText AboutUpdateDialogText(const VersionFileInfo& info);

inline constexpr const wchar_t* kUpToDateText = L"当前软件是最新版本";
inline constexpr const wchar_t* kAboutUpToDateText = L"你当前的版本已经是最新版本！";
inline constexpr const wchar_t* kNoticeToastTitle = L"重要提醒";
inline constexpr const wchar_t* kUpdateToastTitle = L"发现新版本";
inline constexpr const wchar_t* kUpdaterErrorText = L"运行自动升级程序(DaxUpdater.exe)出错！";
