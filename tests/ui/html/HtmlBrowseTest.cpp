/*
 * Drives a real web view inside a real window: each page is loaded from a string, elements are
 * clicked by script, and the tests look at what comes back through the command callback, the
 * external opener or the clipboard. Loading, clicking and selecting finish later than the call
 * that starts them, so results are awaited by pumping events until a condition holds. Where
 * nothing may happen, a fixed short wait takes the place of the condition. The later tests host
 * the same browse view in a tab view and in a frame of its own.
 */
#include "ui/html/HtmlBrowse.h"

#include "tests/ui/UiTestPump.h"
#include "ui/html/HtmlFrame.h"
#include "ui/html/HtmlTabView.h"
#include "ui/html/WebKitView.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

namespace {

// One call of a command callback, kept so that a test can check it after the pump returns. Plain
// links leave posted empty.
struct Command {
    std::wstring command;
    std::wstring posted;
};

// Waits for a page load to finish; the engine loads in another process.
bool LoadAndWait(CHtmlBrowse& browse, const std::wstring& html)
{
    bool loaded = false;
    // Bound before the load starts, so the event cannot slip by. Skip lets other handlers of the
    // same event run too.
    auto onLoaded = [&](wxWebViewEvent& event) {
        loaded = true;
        event.Skip();
    };
    browse.GetWebView()->Bind(wxEVT_WEBVIEW_LOADED, onLoaded);
    browse.LoadHtmlText(html);
    bool ok = daxtest::PumpUntil([&] { return loaded; });
    // The handler refers to the local flag, so it has to be unbound before this function returns,
    // also when the wait timed out.
    browse.GetWebView()->Unbind(wxEVT_WEBVIEW_LOADED, onLoaded);
    return ok;
}

// Runs code from the host side, which works although the page's own scripts are kept from running.
// Results come back as text, so a script yielding the number 1 compares equal to "1".
wxString Script(CHtmlBrowse& browse, const wxString& code)
{
    wxString result;
    browse.GetWebView()->RunScript(code, &result);
    return result;
}

class HtmlBrowseTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The frame is the parent of the browse view and deletes it, so the fixture deletes
        // neither pointer itself.
        m_frame = new wxFrame(nullptr, wxID_ANY, "html", wxDefaultPosition, wxSize(640, 480));
        m_browse = new CHtmlBrowse;
        ASSERT_TRUE(m_browse->Create(m_frame));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_browse, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        // Both callbacks write into the fixture's vectors, so the window must not outlive the
        // fixture; TearDown sees to that.
        m_browse->SetCommandCallback(
            [this](const std::wstring& command, const std::wstring& posted) {
                m_commands.push_back({command, posted});
            });
        m_browse->SetExternalOpener([this](const std::string& address) {
            m_opened.push_back(address);
            return true;
        });
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion. The condition below is never
        // true, so the pump simply runs for its 20 ms and gives the pending deletion its turn.
        m_frame->Destroy();
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    // Clicks the element with the id and waits until a command arrived or,
    // for clicks that must not produce one, a short while passed.
    void Click(const char* id, bool expectCommand = true)
    {
        // Counted before the click, so a command that arrives while the script is still running is
        // not missed.
        size_t before = m_commands.size();
        // The trailing 1 gives the script a plain value to return, as click() itself yields
        // undefined.
        Script(*m_browse, wxString::Format("document.getElementById('%s').click(); 1", id));
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // assert the number of commands before they index the vector.
        if (expectCommand)
            ASSERT_TRUE(daxtest::PumpUntil([&] { return m_commands.size() > before; }));
        else
            daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    }
    bool StillOnPage()
    {
        // The test pages carry an element with the id marker. Had the view navigated away, the new
        // document would lack it and the script would answer 0.
        return Script(*m_browse, "document.getElementById('marker') ? 1 : 0") == "1";
    }

    wxFrame* m_frame = nullptr;
    CHtmlBrowse* m_browse = nullptr;
    std::vector<Command> m_commands;
    std::vector<std::string> m_opened;
};

TEST_F(HtmlBrowseTest, FormPostReachesTheOwnerWithItsFields)
{
    // Values as the detail pages write them, plus the awkward ones: an
    // equals sign, a tab and a line break must not make extra fields.
    ASSERT_TRUE(LoadAndWait(*m_browse, LR"(<html><body><p id=marker>订单</p>
<form action="about:tb_orv:dax_open_decrypt_batch" method="post" enctype="text/plain">
<input type=hidden name=seller_nick value="小店&#x4E00;">
<input type=hidden name=a value="x=y">
<input type=hidden name=b value="tab&#9;line&#10;end">
<input type=submit id=send value=go></form>
<form action="ABOUT:TB_ORV:dax_secret_extend" method="post"><input type=hidden name=tid value="42">
<button id=caps type=submit>caps</button></form>
</body></html>)"));

    // Expected form of the posted text: name=value with a tab after each field, the last one
    // included. A tab or line break inside a value turns into a space, so b arrives as "tab line
    // end", while the second equals sign in "x=y" stays. The submit button has no name and adds no
    // field.
    Click("send");
    ASSERT_EQ(m_commands.size(), 1u);
    EXPECT_EQ(m_commands[0].command, L"tb_orv:dax_open_decrypt_batch");
    EXPECT_EQ(m_commands[0].posted, L"seller_nick=小店一\ta=x=y\tb=tab line end\t");

    // This form has no enctype and an upper-case address: the fields must arrive in the same form,
    // and the command keeps its case once "ABOUT:" is taken off.
    Click("caps");
    ASSERT_EQ(m_commands.size(), 2u);
    EXPECT_EQ(m_commands[1].command, L"TB_ORV:dax_secret_extend");
    EXPECT_EQ(m_commands[1].posted, L"tid=42\t");
    EXPECT_TRUE(StillOnPage());
}

TEST_F(HtmlBrowseTest, CommandLinksAreCancelledAndOtherAddressesRefused)
{
    ASSERT_TRUE(LoadAndWait(*m_browse, LR"(<html><body><p id=marker>x</p>
<a id=cmd href="ABOUT:TB_ORV:dax_open_aliim">chat</a>
<a id=file href="file:///etc/hostname">file</a>
<a id=data href="data:text/html,hello">data</a>
</body></html>)"));

    Click("cmd");
    ASSERT_EQ(m_commands.size(), 1u);
    EXPECT_EQ(m_commands[0].posted, L"");
    // Skips the seven characters of "tb_orv:", so the check does not depend on the case in which
    // that prefix arrives.
    EXPECT_EQ(m_commands[0].command.substr(7), L"dax_open_aliim");
    EXPECT_TRUE(StillOnPage());

    // Neither address may produce a command or replace the page, so there is nothing to wait for
    // and Click just lets time pass.
    for (const char* id : {"file", "data"}) {
        SCOPED_TRACE(id);
        Click(id, false);
        EXPECT_TRUE(StillOnPage());
    }
    EXPECT_EQ(m_commands.size(), 1u);
}

TEST_F(HtmlBrowseTest, PageScriptsNeverRun)
{
    // Three ways for a page to run code: a script element, an inline handler and a javascript
    // address. Each would set a different title, so a failing comparison tells which one ran.
    ASSERT_TRUE(LoadAndWait(*m_browse, LR"(<html><head><title>t</title></head><body>
<script>document.title = 'page script';</script>
<p id=marker onclick="document.title = 'inline'">x</p>
<a id=js href="javascript:document.title='address'">js</a></body></html>)"));

    Click("marker", false);
    Click("js", false);
    EXPECT_EQ(Script(*m_browse, "document.title"), "t");
}

TEST_F(HtmlBrowseTest, NewWindowLinksOpenOutsideOnlyForHttp)
{
    ASSERT_TRUE(LoadAndWait(*m_browse, LR"(<html><body><p id=marker>x</p>
<a id=secure href="https://example.com/item?id=1" target="_blank">item</a>
<a id=ftp href="ftp://example.com/" target="_blank">ftp</a></body></html>)"));

    // Click would wait for a command, but a new-window link goes to the external opener, so the
    // test waits for that instead.
    Script(*m_browse, "document.getElementById('secure').click(); 1");
    ASSERT_TRUE(daxtest::PumpUntil([&] { return !m_opened.empty(); }));
    EXPECT_EQ(m_opened[0], "https://example.com/item?id=1");

    // The count stays at 1: the ftp link is neither handed to the opener nor loaded in the view.
    Click("ftp", false);
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_TRUE(StillOnPage());
}

TEST_F(HtmlBrowseTest, CtrlASelectsThePageAndCtrlCCopiesIt)
{
    ASSERT_TRUE(LoadAndWait(*m_browse,
                            L"<html><body><p id=marker>收件人 &#x738B;&#x4E94;</p></body></html>"));
    m_browse->GetWebView()->SetFocus();

    // Without Ctrl the key has to be reported as unhandled.
    wxKeyEvent plainA(wxEVT_KEY_DOWN);
    plainA.m_keyCode = 'A';
    EXPECT_FALSE(m_browse->HandleShortcut(plainA));

    wxKeyEvent selectAll(wxEVT_KEY_DOWN);
    selectAll.m_keyCode = 'A';
    selectAll.SetControlDown(true);
    EXPECT_TRUE(m_browse->HandleShortcut(selectAll));
    // The selection is made in the engine's process, so it is polled. Copying before it exists
    // would find nothing to copy.
    ASSERT_TRUE(daxtest::PumpUntil([&] {
        return Script(*m_browse, "window.getSelection().toString()")
            .Contains(wxString::FromUTF8("王五"));
    }));

    // Emptied first, so that text left by an earlier copy cannot satisfy the check below.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    wxKeyEvent copy(wxEVT_KEY_DOWN);
    copy.m_keyCode = 'C';
    copy.SetControlDown(true);
    EXPECT_TRUE(m_browse->HandleShortcut(copy));
    wxString copied;
    ASSERT_TRUE(daxtest::PumpUntil([&] {
        // The clipboard may be held elsewhere for a moment; returning false makes the pump try
        // again.
        if (!wxTheClipboard->Open())
            return false;
        wxTextDataObject text;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
            wxTheClipboard->GetData(text);
        wxTheClipboard->Close();
        copied = text.GetText();
        // The page wrote the name as character references, so finding the characters themselves
        // shows that the rendered text was copied and not the source.
        return copied.Contains(wxString::FromUTF8("王五"));
    }));
}

// The smallest tab view: it records which tabs were shown and which commands its page sent.
class TwoTabView : public CHtmlTabView {
public:
    std::vector<int> shown;
    std::vector<Command> commands;

protected:
    void CreateTabs(CHtmlTabControl& tabs) override
    {
        tabs.AddTab(wxString::FromUTF8("订单"));
        tabs.AddTab(wxString::FromUTF8("包裹"));
    }
    void ShowTab(int index) override
    {
        shown.push_back(index);
        // Each tab's page links to a command carrying its index, tab 1 to "tb_orv:tab1", so the
        // command tells which page was clicked.
        GetBrowse()->LoadHtmlText(L"<html><body><a id=go href='about:tb_orv:tab" +
                                  std::to_wstring(index) + L"'>go</a></body></html>");
    }
    void OnPageCommand(const std::wstring& command, const std::wstring& posted) override
    {
        commands.push_back({command, posted});
    }
};

TEST(HtmlTabView, TabsShowTheirPagesAndPageCommandsReachTheView)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tabs", wxDefaultPosition, wxSize(640, 480));
    auto* view = new TwoTabView;
    ASSERT_TRUE(view->Create(frame));
    frame->Show();
    ASSERT_NE(view->GetBrowse(), nullptr);
    EXPECT_EQ(view->GetTabControl()->GetId(), CHtmlTabView::kTabControlId);
    EXPECT_EQ(view->GetBrowse()->GetId(), CHtmlTabView::kBrowseId);
    EXPECT_EQ(view->GetTabControl()->GetPageCount(), 2u);

    // ChangeSelection switches the tab without sending the page-changed event, so the test sends
    // one itself, with 1 as the new and 0 as the old selection. That leaves exactly one ShowTab
    // call to expect.
    view->GetTabControl()->ChangeSelection(1);
    wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, CHtmlTabView::kTabControlId, 1, 0);
    changed.SetEventObject(view->GetTabControl());
    view->GetTabControl()->GetEventHandler()->ProcessEvent(changed);
    ASSERT_EQ(view->shown, std::vector<int>{1});

    // ShowTab started the load itself, before a loaded handler could be bound, so the test polls
    // for the link instead.
    ASSERT_TRUE(daxtest::PumpUntil([&] {
        return Script(*view->GetBrowse(), "document.getElementById('go') ? 1 : 0") == "1";
    }));
    Script(*view->GetBrowse(), "document.getElementById('go').click(); 1");
    ASSERT_TRUE(daxtest::PumpUntil([&] { return !view->commands.empty(); }));
    EXPECT_EQ(view->commands[0].command, L"tb_orv:tab1");
    frame->Destroy();
}

TEST(HtmlFrame, HostsABlankBrowseView)
{
    auto* frame = new CHtmlFrame;
    ASSERT_TRUE(frame->Create(nullptr, "WebFrame"));
    ASSERT_NE(frame->GetBrowse(), nullptr);
    frame->Show();
    // Loading text straight after Create and Show proves that the hosted view is ready for use
    // without further setup.
    ASSERT_TRUE(LoadAndWait(*frame->GetBrowse(),
                            L"<html><body><p id=p>&#x7ED3;&#x679C;</p></body></html>"));
    EXPECT_EQ(Script(*frame->GetBrowse(), "document.getElementById('p').textContent"),
              wxString::FromUTF8("结果"));
    frame->Destroy();
}

TEST(WebKitView, CannotBeCreatedWithoutAnEngine)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "engine");
    // The parent is a valid frame, so the refusal does not come from a missing parent. The handle
    // has to stay 0 after the failed Create.
    CWebKitView view;
    EXPECT_FALSE(view.Create(frame));
    EXPECT_EQ(view.GetViewHandle(), 0u);
    frame->Destroy();
}

} // namespace
