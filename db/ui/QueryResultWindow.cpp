#include "db/ui/QueryResultWindow.h"

#include "common/Log.h"
#include "ui/WindowInputGroup.h"
#include "ui/html/HtmlFrame.h"

#include <algorithm>
#include <wx/display.h>

namespace {

constexpr int kCascadeStep = 30;

int OpenResultWindows(const wxWindow& owner)
{
    int count = 0;
    for (const wxWindow* child : owner.GetChildren())
        if (wxDynamicCast(child, CHtmlFrame) != nullptr && child->IsShown())
            ++count;
    return count;
}

} // namespace

wxPoint ResultWindowPosition(const wxRect& owner, const wxSize& size, const wxRect& screen,
                             int index)
{
    int x = owner.GetRight() + 1;
    if (x + size.x > screen.GetRight() + 1)
        x = owner.GetLeft() - size.x;
    // No room on either side: the screen's left edge keeps the dialog's
    // button, on its right, in sight.
    if (x < screen.GetLeft())
        x = screen.GetLeft();
    int y = owner.GetTop();
    x += index * kCascadeStep;
    y += index * kCascadeStep;
    x = std::clamp(x, screen.GetLeft(), std::max(screen.GetLeft(), screen.GetRight() + 1 - size.x));
    y = std::clamp(y, screen.GetTop(), std::max(screen.GetTop(), screen.GetBottom() + 1 - size.y));
    return {x, y};
}

void ShowQueryResultPage(wxWindow* owner, const std::wstring& html)
{
    const int index = owner != nullptr ? OpenResultWindows(*owner) : 0;
    auto* frame = new CHtmlFrame;
    // wxGTK ignores a frame's close box while a modal dialog runs, except for
    // dialog-like windows.
    frame->SetExtraStyle(frame->GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
    // A failed Create has destroyed the frame itself.
    if (!frame->Create(owner, L"WebFrame", wxPoint(0, 0), wxSize(800, 600))) {
        LogError("query tool: the result window cannot be created");
        return;
    }
    SeparateFromModalGrabs(*frame);
    // The browser stays enabled: a disabled web view gets no click, focus or
    // key, so it could never be enabled again and the page could not be
    // selected or copied.
    frame->GetBrowse()->LoadHtmlText(html);
    if (owner != nullptr) {
        const int display = wxDisplay::GetFromWindow(owner);
        const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
        frame->Move(ResultWindowPosition(owner->GetScreenRect(), frame->GetSize(), screen, index));
    } else {
        frame->Centre();
    }
    frame->Show();
}
