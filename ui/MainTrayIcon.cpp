/*
 * Draws the icon's images once, in the constructor, and then lets a timer swap them. Double clicks
 * and menu choices both end in the one command callback, while the other callback is asked each
 * time the menu is built. Nothing appears in the tray until Start is called.
 */
#include "ui/MainTrayIcon.h"

#include "common/CommandIds.h"
#include "common/MainFrameCommands.h"

#include <cmath>
#include <wx/dcmemory.h>
#include <wx/menu.h>

namespace {

constexpr int kImageCount = 7;
constexpr int kImageSize = 16;

// A blue disc with a white mark that turns one seventh per step.
wxIcon AnimationImage(int step)
{
    wxBitmap bitmap(kImageSize, kImageSize, 32);
    {
        // The DC's scope ends before the icon is made, so the bitmap is no longer selected when it
        // is copied.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(wxColour(0x1E, 0x6F, 0xC8)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawCircle(kImageSize / 2, kImageSize / 2, kImageSize / 2 - 1);
        const double angle = 2 * M_PI * step / kImageCount;
        dc.SetBrush(*wxWHITE_BRUSH);
        // The casts cut towards zero: step 0 puts the mark at (12, 8), step 2 at (8, 11). Its
        // reach of 4 + 2 pixels stays inside the disc's radius of 7.
        dc.DrawCircle(kImageSize / 2 + static_cast<int>(4 * std::cos(angle)),
                      kImageSize / 2 + static_cast<int>(4 * std::sin(angle)), 2);
    }
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

} // namespace

// Both callbacks are called without a test for empty, and whatever they capture must outlive the
// icon.
CMainTrayIcon::CMainTrayIcon(std::function<void(int)> command, std::function<bool(int)> enabled)
    : m_command(std::move(command)), m_enabled(std::move(enabled)), m_timer(this)
{
    for (int step = 0; step < kImageCount; ++step)
        m_images.push_back(AnimationImage(step));
    Bind(wxEVT_TIMER, &CMainTrayIcon::OnTimer, this);
    Bind(wxEVT_TASKBAR_LEFT_DCLICK,
         [this](wxTaskBarIconEvent&) { m_command(MainCommand::TrayToggle); });
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_command(CommandOfWxId(event.GetId())); });
}

CMainTrayIcon::~CMainTrayIcon()
{
    // Stopped first so that no later tick sets the icon again.
    m_timer.Stop();
    RemoveIcon();
}

void CMainTrayIcon::Start()
{
    SetIcon(m_images[0], kTrayTooltip);
    m_timer.Start(kTrayAnimationStepMs);
}

wxMenu* CMainTrayIcon::CreatePopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(WxIdOfCommand(MainCommand::TrayToggle), L"显示/隐藏界面");
    menu->AppendSeparator();
    menu->Append(WxIdOfCommand(MainCommand::TrayAccounts), L"绑定的账号管理");
    menu->AppendSeparator();
    menu->Append(WxIdOfCommand(MainCommand::TrayAbout), L"关于");
    menu->AppendSeparator();
    menu->Append(WxIdOfCommand(MainCommand::TrayExit), L"退出");
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator())
            item->Enable(m_enabled(CommandOfWxId(item->GetId())));
    return menu;
}

void CMainTrayIcon::OnTimer(wxTimerEvent&)
{
    m_step = (m_step + 1) % kImageCount;
    SetIcon(m_images[m_step], kTrayTooltip);
}
