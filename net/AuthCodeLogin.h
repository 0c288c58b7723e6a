#pragma once

// The window-free part of the authorisation-code login: what the start
// button makes of the edit's text, and the step panel's markup.

#include <optional>
#include <string>
#include <string_view>

inline constexpr const wchar_t* kEnterAuthCodeText = L"请输入淘宝授权码";
inline constexpr const wchar_t* kAppNotConfiguredText =
    L"程序的应用没有配置（缺少应用 key），无法授权店铺。\n请在 daxClient.ini 的 [app_main] 中设置 "
    L"appkey。";
inline constexpr const wchar_t* kManualAuthCodeTitle = L"手动获取授权码";
inline constexpr const wchar_t* kManualAuthCodeInstruction =
    L"请在浏览器中打开下面网址，手动获取授权码";

/// None for an empty edit (the user is asked for a code); otherwise the text
/// without white space at either end, which may leave nothing: a code of
/// blanks is exchanged as the empty code and refused there.
std::optional<std::wstring> AuthCodeToExchange(std::wstring_view editText);

/// The bordered step panel: a blue bold heading and the three bold steps.
std::wstring AuthCodeStepPanelMarkup();
