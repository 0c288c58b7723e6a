/*
 * Drives the splitter, the task panel with its items, and two dialog classes through real wx
 * windows, partly with synthetic events and partly with simulated mouse input. The frame-based
 * tests get a fresh heap frame from their fixture, and child windows created on it go away with
 * it, while the dialog tests build their dialog on the stack. The small pane frame classes exist
 * so that the splitter can create them from class information and so that tests can see which one
 * was made, initialised or refused. Notifications are observed by binding handlers to the
 * receiving window, and the event pump is used where a result depends on queued events or real
 * input.
 */
#include "common/WindowMessages.h"
#include "tests/ui/UiTestPump.h"
#include "ui/4001TaskPanel.h"
#include "ui/DSplitterWnd.h"
#include "ui/DStatusBar.h"
#include "ui/DTaskPanelDlgBase.h"
#include "ui/ResizeDialog.h"
#include "ui/TaskPanelItems.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace {

using namespace std::chrono_literals;

// Needs run-time class information because the splitter is handed only a wxClassInfo and creates
// the object itself; the counter then shows how often the splitter ran the initial update.
class ListFrameA : public CDPaneFrame {
    wxDECLARE_DYNAMIC_CLASS(ListFrameA);

public:
    void OnInitialUpdate() override { ++initialUpdates; }
    int initialUpdates = 0;
};
wxIMPLEMENT_DYNAMIC_CLASS(ListFrameA, CDPaneFrame);

// Derives from ListFrameA so that a shown ListFrameA does not satisfy a request for this class,
// while the counter is inherited.
class ListFrameB : public ListFrameA {
    wxDECLARE_DYNAMIC_CLASS(ListFrameB);
};
wxIMPLEMENT_DYNAMIC_CLASS(ListFrameB, ListFrameA);

class FailingFrame : public CDPaneFrame {
    wxDECLARE_DYNAMIC_CLASS(FailingFrame);

public:
    // Throws after the object has been constructed, which puts the failure in the middle of the
    // splitter's creation sequence and not at its start.
    bool CreateFrame(wxWindow*, wxWindowID) override { throw std::runtime_error("no window"); }
};
wxIMPLEMENT_DYNAMIC_CLASS(FailingFrame, CDPaneFrame);

// Records the program's notifications a window receives.
struct NotificationLog {
    std::vector<CWindowMessageEvent> got;
    // The handler holds the address of this log, so the log must stay where it is while the window
    // can still receive messages. It does not skip the event, so handlers bound earlier do not see
    // it.
    void Attach(wxWindow* window)
    {
        window->Bind(DAX_EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& e) { got.push_back(e); });
    }
};

class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "frame", wxDefaultPosition, wxSize(800, 600));
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroying a top-level window only schedules the deletion. The pump with a condition
        // that is never true runs for its 1 ms and gives wx the chance to delete the frame before
        // the next test.
        m_frame->Destroy();
        daxtest::PumpUntil([] { return false; }, 1ms);
    }
    wxFrame* m_frame;
};

class Splitter : public FrameTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first, because the splitter needs the frame as its parent.
        FrameTest::SetUp();
        m_splitter = new CDSplitterWnd(m_frame);
        m_splitter->SetSize(0, 0, 800, 600);
        m_splitter->SetLeftPane(new wxPanel(m_splitter));
        // The last argument is the width wanted for the right column. A failed assertion here
        // keeps the test body from running with no pane frame.
        ASSERT_TRUE(m_splitter->CreatePaneFrame(wxCLASSINFO(ListFrameA), 600, 500));
    }
    CDSplitterWnd* m_splitter = nullptr;
};

TEST_F(Splitter, NoColumnGetsNarrowerThan32Pixels)
{
    // Client width and sash width are read from the window, since the sash differs between
    // platforms; the limits on the right side are computed from them.
    const int width = m_splitter->GetClientSize().x;
    const int sash = m_splitter->GetSashSize();
    struct Case {
        const char* note;
        int drag;
        int left;
    };
    // For the right column the limit is mirrored. With a width of 800 and a sash of 5, a drag to
    // 785 leaves 10 pixels on the right, and the sash has to land on 763, which leaves 32.
    const Case cases[] = {
        {"left column squeezed to 10", 10, 32},
        {"left column to 0", 0, 32},
        {"right column squeezed to 10", width - sash - 10, width - sash - 32},
        {"a normal drag", 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Each case starts from an allowed position far from both limits. If a drag were simply
        // refused, the sash would stay at 300 and the case would fail, so a squeezed column has to
        // end at the limit itself.
        m_splitter->SetSashPosition(300);
        // As a drag does: the splitter takes the position only when allowed.
        if (m_splitter->OnSashPositionChange(c.drag))
            m_splitter->SetSashPosition(c.drag);
        EXPECT_EQ(m_splitter->GetSashPosition(), c.left);
    }
    m_splitter->SetSashPosition(10);
    EXPECT_EQ(m_splitter->GetSashPosition(), 32) << "set directly as well";
    EXPECT_EQ(m_splitter->TrackColumnSize(10, 1), 32);
}

TEST_F(Splitter, CreateGivesTheRightColumnItsWidthAndRunsTheInitialUpdate)
{
    // The cast also proves that the object was created from the class information given in SetUp.
    auto* frame = dynamic_cast<ListFrameA*>(m_splitter->PaneFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->initialUpdates, 1);
    // What remains of the client width after the left column and the sash is the right column,
    // here the 500 requested.
    EXPECT_EQ(m_splitter->GetClientSize().x - m_splitter->GetSashSize() -
                  m_splitter->GetSashPosition(),
              500);
    EXPECT_FALSE(m_splitter->CreatePaneFrame(wxCLASSINFO(FailingFrame), 0, 0))
        << "an exception while creating is a failure";
    // wxPanel can be created from its class information too, so it is the missing CDPaneFrame base
    // that has to be noticed.
    EXPECT_FALSE(m_splitter->CreatePaneFrame(wxCLASSINFO(wxPanel), 0, 0)) << "not a pane frame";
    // Neither failure may disturb the column: the frame shown before stays the pane frame.
    EXPECT_EQ(m_splitter->PaneFrame(), frame);
}

TEST_F(Splitter, SwitchShowsAnotherFrameAndReturnsTheOldOne)
{
    CDPaneFrame* first = m_splitter->PaneFrame();
    const wxWindowID paneId = first->GetId();
    // A null result means that no frame was taken out, so a caller has nothing to put away or
    // destroy.
    EXPECT_EQ(m_splitter->SwitchPaneFrame(first), nullptr) << "already shown: nothing changes";
    EXPECT_EQ(m_splitter->PaneFrame(), first);

    auto* second = new ListFrameB;
    // Created with an automatic id, so that the later id comparison can only succeed if the switch
    // hands over the pane's id.
    ASSERT_TRUE(second->CreateFrame(m_splitter, wxID_ANY));
    EXPECT_EQ(m_splitter->SwitchPaneFrame(second), first);
    EXPECT_EQ(m_splitter->PaneFrame(), second);
    EXPECT_EQ(second->GetId(), paneId);
    // The pane id moves to the new frame and the old one drops to 0, so the two siblings never
    // share the id by which the pane is known. The old frame is hidden but still alive, and the
    // caller gets it back.
    EXPECT_EQ(first->GetId(), 0);
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(second->IsShown());
}

TEST_F(Splitter, ReplaceCreatesOnlyWhenTheClassDiffers)
{
    CDPaneFrame* first = m_splitter->PaneFrame();
    // The count is taken before the calls so that a frame which was created and then left behind
    // as a hidden child would show up.
    size_t children = m_splitter->GetChildren().size();
    EXPECT_EQ(m_splitter->ReplacePaneFrame(wxCLASSINFO(ListFrameA)), nullptr);
    EXPECT_EQ(m_splitter->ReplacePaneFrame(wxCLASSINFO(CDPaneFrame)), nullptr)
        << "the shown frame derives from it";
    // A failed creation returns null just as an unneeded one does, so a null result by itself does
    // not say that the requested class is now shown.
    EXPECT_EQ(m_splitter->ReplacePaneFrame(wxCLASSINFO(FailingFrame)), nullptr);
    EXPECT_EQ(m_splitter->GetChildren().size(), children) << "nothing was created";
    EXPECT_EQ(m_splitter->PaneFrame(), first);

    const int sash = m_splitter->GetSashPosition();
    // ListFrameA is not a kind of ListFrameB, so this time a frame is created and the previous one
    // is returned, hidden but not deleted.
    EXPECT_EQ(m_splitter->ReplacePaneFrame(wxCLASSINFO(ListFrameB)), first);
    auto* replaced = dynamic_cast<ListFrameB*>(m_splitter->PaneFrame());
    ASSERT_NE(replaced, nullptr);
    // A replacement runs the initial update on the new frame once, just as the first creation
    // does.
    EXPECT_EQ(replaced->initialUpdates, 1);
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(m_splitter->GetSashPosition(), sash) << "the column sizes are kept";
}

class TaskPanel : public FrameTest {};

TEST_F(TaskPanel, ButtonMouseDownNotifiesThePanelOwner)
{
    auto* owner = new wxPanel(m_frame);
    auto* panel = new CDTaskPanel(owner);
    panel->SetSize(300, 400);
    NotificationLog parentLog, targetLog;
    parentLog.Attach(owner);
    CDTaskPanelGroup* group = panel->AddGroup("参数");
    auto* button = new CTaskPanelButtonItem;
    ASSERT_TRUE(button->Create(group, L"选择", wxRect(0, 0, 80, 24), 1200));
    EXPECT_EQ(button->ControlItem()->GetID(), 1200);

    // The event goes straight to the button's handler and no events are pumped afterwards, so the
    // notification has to arrive synchronously, before ProcessEvent returns.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(down);
    ASSERT_EQ(parentLog.got.size(), 1u) << "the parent, while no target is set";
    EXPECT_EQ(parentLog.got[0].Message(), WindowMessage::TaskPanelNotify);
    EXPECT_EQ(parentLog.got[0].WParam(), 1u);
    // The message carries the address of the control item, not its id; a receiver gets the id by
    // calling GetID on that item.
    EXPECT_EQ(parentLog.got[0].LParam(), reinterpret_cast<std::intptr_t>(button->ControlItem()));

    auto* target = new wxPanel(m_frame);
    targetLog.Attach(target);
    // A notify window takes the parent's place and is not an additional receiver: after the second
    // press the target has one message and the parent still has only the first.
    panel->SetNotifyWindow(target);
    button->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(targetLog.got.size(), 1u);
    EXPECT_EQ(parentLog.got.size(), 1u);
}

// A button whose press runs a modal dialog once the press is handled (as a
// delivery-note print that first opens the template manager does) answers
// real presses again once the dialog has closed.
TEST_F(TaskPanel, AButtonAnswersAgainAfterTheModalDialogItsPressOpened)
{
    // Real positions and sizes matter here, because the simulated mouse hits whatever window lies
    // at the screen point.
    auto* owner = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 400));
    auto* panel = new CDTaskPanel(owner);
    panel->SetSize(0, 0, 300, 300);
    CDTaskPanelGroup* group = panel->AddGroup("包裹操作");
    auto* button = new CTaskPanelButtonItem;
    ASSERT_TRUE(button->Create(group, L"打印发货单", wxRect(0, 0, 120, 28), 3));
    int presses = 0, dialogsClosed = 0;
    owner->Bind(DAX_EVT_WINDOW_MESSAGE, [&](CWindowMessageEvent&) {
        // Only the first press opens a dialog. Later presses are just counted, so presses can
        // reach 3 while dialogsClosed stays at 1.
        if (++presses > 1)
            return;
        // Queued, so that the modal loop starts after the press handler has returned and does not
        // run nested inside it.
        owner->CallAfter([&] {
            wxDialog dialog(m_frame, wxID_ANY, "发货单模板管理");
            // Has to exist before ShowModal, which blocks until the dialog ends. Its timer fires
            // inside the modal loop, waits until the dialog is shown, ends it, and returns true so
            // that the step is not run again.
            daxtest::CModalDriver close([&] {
                if (!dialog.IsShown())
                    return false;
                dialog.EndModal(wxID_CANCEL);
                return true;
            });
            dialog.ShowModal();
            ++dialogsClosed;
        });
    });
    ASSERT_TRUE(daxtest::PumpUntil([&] { return button->IsShownOnScreen(); }));
    m_frame->Raise();
    // A fixed pause with no condition to wait for: raising the window is up to the window system,
    // and a click sent too early could miss it.
    daxtest::PumpUntil([] { return false; }, 100ms);

    wxUIActionSimulator mouse;
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        // The position is read again for each press, so a frame that has moved in the meantime
        // does not spoil the click.
        const wxRect rect = button->GetScreenRect();
        mouse.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        mouse.MouseClick();
        // For the first press this waits until the dialog has closed as well, so the second press
        // cannot run into a dialog that is still modal.
        EXPECT_TRUE(daxtest::PumpUntil([&] { return presses == press && dialogsClosed == 1; }));
    }
}

TEST_F(TaskPanel, DrawnItemsTakeTheGroupWidthAndTheirHeight)
{
    auto* panel = new CDTaskPanel(m_frame);
    panel->SetSize(300, 400);
    CDTaskPanelGroup* group = panel->AddGroup("组");
    // The group takes ownership through the unique_ptr; the pointer returned is only for access
    // and is valid while the group keeps the item.
    auto* separator = group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    auto* space = group->AddItem(std::make_unique<CTaskPanelSpaceItem>(17));
    EXPECT_EQ(separator->Rect().height, 4);
    // The separator's height is fixed at 4, while the space item takes its height from the
    // constructor argument. Both get the same width, and items are stacked in the order they were
    // added.
    EXPECT_EQ(space->Rect().height, 17);
    EXPECT_EQ(separator->Rect().width, space->Rect().width);
    EXPECT_GT(space->Rect().y, separator->Rect().y);
    EXPECT_EQ(separator->Group(), group);
}

TEST_F(TaskPanel, EditCtrlShortcutsSelectAllWithOrWithoutShift)
{
    auto* panel = new CDTaskPanel(m_frame);
    CDTaskPanelGroup* group = panel->AddGroup("组");
    auto* edit = new CTaskPanelEditItem;
    ASSERT_TRUE(edit->Create(group, wxRect(0, 0, 200, 24), 1300, 0));
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Ctrl+Shift+A" : "Ctrl+A");
        edit->ChangeValue("tb123456");
        // Clears the selection left by the previous round; otherwise the second shortcut could
        // pass without doing anything.
        edit->SetSelection(0, 0);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'A';
        key.SetControlDown(true);
        key.SetShiftDown(shift);
        key.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(key);
        long from = -1, to = -1;
        edit->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        // The text has eight characters, so a full selection runs from 0 to 8, the end being
        // exclusive.
        EXPECT_EQ(to, 8);
    }
}

TEST_F(TaskPanel, The4001PanelReportsEditChangesOnceItHasAnOwner)
{
    auto* panel = new C4001TaskPanel(m_frame);
    CDTaskPanelGroup* group = panel->AddGroup("文件");
    auto* edit = new CTaskPanelEditItem;
    // The id decides whether the panel reports an edit: this one has kEditId, and the other box
    // gets a different id to show that its changes are ignored.
    ASSERT_TRUE(edit->Create(group, wxRect(0, 0, 200, 24), C4001TaskPanel::kEditId, 0));
    auto* other = new CTaskPanelEditItem;
    ASSERT_TRUE(other->Create(group, wxRect(0, 0, 200, 24), 1301, 0));
    auto* owner = new wxPanel(m_frame);
    NotificationLog log;
    log.Attach(owner);

    // A change made while there is no owner is dropped and not saved up, since the log still holds
    // a single message after the owner is set and the text changes again.
    edit->SetValue("before the owner");
    EXPECT_TRUE(log.got.empty());
    // From here on, one SetValue on the watched edit gives exactly one message, with both numeric
    // parameters zero.
    panel->SetOwner(owner);
    edit->SetValue("/tmp/a.csv");
    other->SetValue("another box");
    ASSERT_EQ(log.got.size(), 1u);
    EXPECT_EQ(log.got[0].Message(), WindowMessage::TaskPanelEditChanged);
    EXPECT_EQ(log.got[0].WParam(), 0u);
    EXPECT_EQ(log.got[0].LParam(), 0);
}

TEST(TaskPanelDialog, ThemeFollowsTheThemeCommand)
{
    CDTaskPanelDlgBase dialog(nullptr, wxID_ANY, "绑定发件人");
    dialog.Show();
    ASSERT_NE(dialog.TaskPanel(), nullptr);
    EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog.TaskPanel()->Theme(), TaskPanelTheme::Modern) << "command 32790 at start";
    // Classic comes first so that the step to Modern is a visible change. 32800 leaves Modern in
    // place, yet it is still recorded as the current command.
    const std::pair<int, int> cases[] = {{32789, TaskPanelTheme::Classic},
                                         {32790, TaskPanelTheme::Modern},
                                         {32800, TaskPanelTheme::Modern}};
    for (auto [command, theme] : cases) {
        SCOPED_TRACE(command);
        CWindowMessageEvent change(WindowMessage::ThemeChanged, command);
        EXPECT_EQ(DeliverWindowMessage(dialog, change), 0);
        EXPECT_EQ(dialog.TaskPanel()->Theme(), theme);
        EXPECT_EQ(CDTaskPanelDlgBase::CurrentThemeCommand(), command);
    }
    dialog.SetSize(500, 400);
    // No events are pumped after SetSize, so the panel has to be fitted to the client area while
    // the size change is handled.
    EXPECT_EQ(dialog.TaskPanel()->GetSize(), dialog.GetClientSize());
    dialog.Hide();
}

TEST(ResizeDialog, EscapeIsSwallowedAndEnterIsNot)
{
    CResizeDialog dialog(nullptr, wxID_ANY, "dialog");
    // An event that is not skipped ends with this dialog, so Escape does not reach the usual
    // wxDialog handling that would close it. Enter is skipped and goes on to the default
    // processing.
    for (auto [key, passes] : {std::pair{WXK_ESCAPE, false}, std::pair{WXK_RETURN, true}}) {
        SCOPED_TRACE(key);
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = key;
        hook.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(hook);
        EXPECT_EQ(hook.GetSkipped(), passes);
    }
}

TEST(ResizeDialog, ABarGrowsTheDialogSoTheControlsKeepTheirSize)
{
    CResizeDialog dialog(nullptr, wxID_ANY, "dialog");
    dialog.SetMaximizeBox(true);
    auto* content = new wxStaticText(&dialog, wxID_ANY, "content");
    content->SetMinSize(wxSize(300, 120));
    dialog.ContentSizer()->Add(content, 1, wxEXPAND);
    // Fits the dialog to its content and sets that as its minimum size, so the sizes recorded
    // below come from a finished layout.
    dialog.ContentSizer()->SetSizeHints(&dialog);
    dialog.Show();
    EXPECT_TRUE(dialog.HasFlag(wxMAXIMIZE_BOX));
    const wxSize before = dialog.GetSize();
    const wxSize contentBefore = content->GetSize();

    auto* bar = new CDStatusBar(&dialog);
    dialog.AddControlBar(bar, wxBOTTOM);
    dialog.RepositionControlBars();
    const int barHeight = bar->GetBestSize().y;
    // The bar's height is reserved at the bottom and added to the dialog. With a bar 24 pixels
    // high, a dialog of 200 becomes 224 and the content keeps its height.
    EXPECT_EQ(dialog.BarBorders().bottom, barHeight);
    EXPECT_EQ(dialog.GetSize().y, before.y + barHeight);
    // Size events may still be queued. Letting them run first shows that a late layout does not
    // shrink the content again.
    daxtest::PumpUntil([] { return false; }, 30ms);
    EXPECT_EQ(content->GetSize(), contentBefore);
    // GetBottom names the last row inside the rectangle: content from 0 with a height of 120 ends
    // at 119, and a bar starting at 120 passes.
    EXPECT_GE(bar->GetPosition().y, content->GetRect().GetBottom());
    dialog.Hide();
}

} // namespace
