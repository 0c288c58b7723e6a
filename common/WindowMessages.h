#pragma once

// Numbers of the program's private window notifications. Workers deliver them
// with the window layer's send (waits) and post (does not wait) calls; the
// receiving window tells them apart by these numbers.

namespace WindowMessage {
constexpr unsigned SearchRecord = 4015;         ///< wParam the search record (sender owns it); sent
constexpr unsigned SetStatusPaneText = 0x7EA;   ///< wParam pane, text; sent by workers
constexpr unsigned TaskPanelNotify = 0x27EC;    ///< wParam 1: an item was clicked, lParam the item
constexpr unsigned ThemeChanged = 0x1398;       ///< wParam the theme command id
constexpr unsigned TaskPanelEditChanged = 3025; ///< the 0x4001 edit box of a task panel changed
constexpr unsigned ShortcutBarNotify =
    10215; ///< wParam 1 selection changing, 2 right click, 4 minimise
} // namespace WindowMessage

/// The progress messages of the task dialog, sent by its worker.
namespace TaskDialogMessage {
constexpr unsigned ClickButton = 1126;      ///< wParam the button id
constexpr unsigned SetMarqueeBar = 1127;    ///< wParam 1 on
constexpr unsigned SetProgressState = 1128; ///< wParam 1 normal, 2 error, 3 paused
constexpr unsigned SetProgressRange = 1129; ///< lParam: high word the number of steps
constexpr unsigned SetProgressPos = 1130;   ///< wParam the step number
constexpr unsigned SetMarqueeSpeed = 1131;  ///< wParam on, lParam ms per step

/// The bar counts at most 65535 steps; larger ranges are clamped (not wrapped),
/// and 0 or less means an endless marquee.
constexpr int kMaxSteps = 65535;
constexpr int ClampRange(long long range)
{
    return range > kMaxSteps ? kMaxSteps : range < 0 ? 0 : static_cast<int>(range);
}
} // namespace TaskDialogMessage

/// Progress-bar states of the progress messages.
namespace ProgressState {
constexpr int Normal = 1;
constexpr int Error = 2;
constexpr int Paused = 3;
} // namespace ProgressState

/// The task panels' theme numbers: 5 below command 32790, 13 from it on.
namespace TaskPanelTheme {
constexpr int FirstCommand = 32790;
constexpr int Classic = 5;
constexpr int Modern = 13;
constexpr int ForCommand(int command)
{
    return command < FirstCommand ? Classic : Modern;
}
} // namespace TaskPanelTheme
