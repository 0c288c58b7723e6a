#pragma once

// The program's two toasts. Each call builds a new toast and shows it at
// once; the toast destroys itself after sliding out, so the caller keeps
// nothing. Several may be on screen together. UI thread only.

#include "ui/PopupControl.h"

#include <string>
#include <wx/window.h>

/// The upgrade toast of the version check: the title ("重要提醒" or
/// "发现新版本"), "关闭", the notice text and the "在线升级" link, whose click
/// reaches the parent as EVT_POPUP_NOTIFY with item id kUpgradeLinkId. Shown
/// at the bottom-right of the work area.
CPopupControl* ShowUpgradePopup(const std::wstring& title, wxWindow* parent,
                                const std::wstring& text);

/// The markup toast of the detail views at a screen position (its top-left
/// corner, where the caller asks, even near a screen edge); clicks on its
/// hyperlinks go to the handler when one is given.
CPopupControl* ShowMarkupPopup(wxWindow* parent, const std::wstring& markup,
                               MarkupClickHandler clickHandler, int x, int y);

/// The frame style the markup toasts follow (the main frame's style id):
/// library theme 2 below 32790 (the Office 2007 styles), theme 4 otherwise.
void SetPopupFrameStyle(int styleId);
int GetMarkupPopupTheme();
