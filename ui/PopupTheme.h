#pragma once

// How a toast's background is painted.

#include <wx/dc.h>

class CPopupTheme {
public:
    virtual ~CPopupTheme() = default;
    virtual void DrawBackground(wxDC& dc, const wxSize& size) = 0;
};

/// Grey frame, white inner area and a light gradient band under the title.
class CPopupThemeCodejock : public CPopupTheme {
public:
    void DrawBackground(wxDC& dc, const wxSize& size) override;
};

/// The library look of the markup toasts: theme 2 for the Office 2007 frame
/// styles, theme 4 for the others.
class CPopupThemeLibrary : public CPopupTheme {
public:
    explicit CPopupThemeLibrary(int theme) : m_theme(theme) {}
    void DrawBackground(wxDC& dc, const wxSize& size) override;
    int GetTheme() const { return m_theme; }

private:
    int m_theme;
};
