#pragma once

// How the program's generated HTML pages talk back: a link or form whose
// address begins with "about:tb_orv" (any case) is a command for the page's
// owner and never navigates. These rules decide what a navigation is and turn
// its address and posted fields into the texts the owner gets. GUI-free.

#include <string>
#include <string_view>

enum class PageNavigation {
    Command, ///< cancelled and handed to the owner
    Allow,   ///< http(s) links and the blank page
    Block,   ///< anything else (files, scripts, data, other schemes)
};

/// True when the first 12 characters are "about:tb_orv", compared without case.
bool IsPageCommandAddress(std::wstring_view address);

/// What a navigation to the address may do.
PageNavigation ClassifyPageNavigation(std::wstring_view address);

/// The command text of a command address: the address without "about:".
std::wstring PageCommandText(std::wstring_view address);

/// The posted-data text: every CR LF pair of the posted text becomes a tab.
std::wstring PostedDataText(std::wstring_view posted);

/// True when a link that asks for a new window opens in the system's browser
/// (it begins with "http").
bool OpensInSystemBrowser(std::wstring_view address);
