#pragma once

// The main frame's tray icon: tooltip, an animation of seven images (one
// step every 500 ms), the tray menu (显示/隐藏界面, 绑定的账号管理, 关于,
// 退出) and the double click that shows or hides the frame. Its commands go
// to the frame's command handling. UI thread only.

#include <functional>
#include <vector>
#include <wx/icon.h>
#include <wx/taskbar.h>
#include <wx/timer.h>

class CMainTrayIcon : public wxTaskBarIcon {
public:
    /// command runs a tray command on the frame; enabled tells which have a handler.
    CMainTrayIcon(std::function<void(int)> command, std::function<bool(int)> enabled);
    ~CMainTrayIcon() override;

    /// Shows the first image and starts the animation.
    void Start();
    /// The tray menu (the caller owns it).
    wxMenu* CreatePopupMenu() override;
    int AnimationStep() const { return m_step; }

private:
    void OnTimer(wxTimerEvent& event);

    std::function<void(int)> m_command;
    std::function<bool(int)> m_enabled;
    std::vector<wxIcon> m_images;
    wxTimer m_timer;
    int m_step = 0;
};
