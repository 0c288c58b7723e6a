#include "db/ui/QueryResultWindow.h"

#include "common/Log.h"
#include "ui/html/HtmlFrame.h"

void ShowQueryResultPage(wxWindow* owner, const std::wstring& html)
{
    auto* frame = new CHtmlFrame;
    // A failed Create has destroyed the frame itself.
    if (!frame->Create(owner, L"WebFrame", wxPoint(0, 0), wxSize(800, 600))) {
        LogError("query tool: the result window cannot be created");
        return;
    }
    // The browser stays enabled: a disabled web view gets no click, focus or
    // key, so it could never be enabled again and the page could not be
    // selected or copied.
    frame->GetBrowse()->LoadHtmlText(html);
    frame->Centre();
    frame->Show();
}
