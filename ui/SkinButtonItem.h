#pragma once

// A button that, once given a target window, sends its click to that window
// as soon as the mouse button goes down (the button itself is not pressed).
// Without a target it is an ordinary button.

#include <wx/button.h>

class CSkinButtonItem : public wxButton {
public:
    CSkinButtonItem(wxWindow* parent, wxWindowID id, const wxString& label,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = 0);

    /// Not owned; null restores the ordinary button.
    void SetTargetWindow(wxWindow* target) { m_target = target; }
    wxWindow* GetTargetWindow() const { return m_target; }

private:
    void OnLeftDown(wxMouseEvent& event);

    wxWindow* m_target = nullptr;
};
