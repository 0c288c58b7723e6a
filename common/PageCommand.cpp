/*
 * Sorts page addresses into commands, allowed pages and blocked ones by prefix alone, and rewrites
 * a command's address and posted fields as plain text; no state is kept between calls.
 */
#include "common/PageCommand.h"

#include "common/StringHelpers.h"

#include <algorithm>

namespace {

constexpr std::wstring_view kCommandPrefix = L"about:tb_orv";
constexpr std::wstring_view kAboutScheme = L"about:";

} // namespace

bool IsPageCommandAddress(std::wstring_view address)
{
    return StartsWithNoCase(address, kCommandPrefix);
}

PageNavigation ClassifyPageNavigation(std::wstring_view address)
{
    if (IsPageCommandAddress(address))
        return PageNavigation::Command;
    if (StartsWithNoCase(address, L"http://") || StartsWithNoCase(address, L"https://"))
        return PageNavigation::Allow;
    // The blank page, also with a fragment (in-page anchors of a loaded page).
    std::wstring_view blank = L"about:blank";
    // The size test comes first so the index stays inside the address: about:blank#top passes,
    // about:blankets does not.
    if (StartsWithNoCase(address, blank) &&
        (address.size() == blank.size() || address[blank.size()] == L'#'))
        return PageNavigation::Allow;
    return PageNavigation::Block;
}

std::wstring PageCommandText(std::wstring_view address)
{
    // The clamp keeps substr from throwing on an address shorter than the scheme; the prefix
    // itself is not checked here.
    return std::wstring(address.substr(std::min(address.size(), kAboutScheme.size())));
}

std::wstring PostedDataText(std::wstring_view posted)
{
    std::wstring text;
    text.reserve(posted.size());
    for (size_t i = 0; i < posted.size(); ++i) {
        // A CR or LF standing alone is copied as it is.
        if (posted[i] == L'\r' && i + 1 < posted.size() && posted[i + 1] == L'\n') {
            text += L'\t';
            ++i;
        } else {
            text += posted[i];
        }
    }
    return text;
}

bool OpensInSystemBrowser(std::wstring_view address)
{
    return address.starts_with(L"http");
}
