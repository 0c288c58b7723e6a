#pragma once

// The texts of the print component's task dialogs and its maker's two pages
// that they link to. No window code: the dialogs in printing/ui show these.

#include "common/VersionCheck.h"

#include <functional>
#include <string>
#include <string_view>

/// Opens a web address; true when something was started.
using PrintComponentUrlOpener = std::function<bool(std::string_view address)>;

inline constexpr int kPrintComponentDownloadId = 1024;
inline constexpr int kPrintTemplateEditorId = 1025;

inline constexpr const wchar_t* kNotRunningTitle = L"提醒";
inline constexpr const wchar_t* kNotRunningInstruction = L"检测到菜鸟云打印程序没有启动";
inline constexpr const wchar_t* kNotRunningBatchPrintContent =
    L"请先运行菜鸟云打印程序，再进行批量电子面单打印 ";
inline constexpr const wchar_t* kNotRunningPrinterChoiceContent =
    L"请先运行菜鸟云打印程序，再进行电子面单打印机选择 ";

/// The not-running warning: the content, the two command links, and the
/// common OK button (batch print) or Cancel button (printer choice).
TaskDialogText PrintComponentNotRunningText(const wchar_t* content, bool cancelButton);

/// The settings' browser (or the desktop's handler).
PrintComponentUrlOpener DefaultPrintComponentUrlOpener();

/// Opens the download page for kPrintComponentDownloadId and the template
/// editor for kPrintTemplateEditorId (addresses from the settings); any other
/// id opens nothing. True when a page was opened.
bool OpenPrintComponentPage(int id, const PrintComponentUrlOpener& open);
