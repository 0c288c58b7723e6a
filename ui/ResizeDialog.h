#pragma once

// CResizeDialog: the resizable dialog base of most of the program's dialogs.
// It swallows the Escape key (Enter still works), can add a maximize box, and
// makes room for control bars (status bars and the like) along its edges:
// when the bars' space changes the dialog grows by it, so the dialog's own
// controls keep their size and place. UI thread only.

#include "ui/InitOnShow.h"

#include <vector>
#include <wx/dialog.h>
#include <wx/sizer.h>

class CResizeDialog : public CInitOnShow<wxDialog> {
public:
    /// Ids of control bars. The original range 0xE800-0xE8FF lies above
    /// wx's largest window id (32767), so the bars use this one.
    static constexpr int kFirstBarId = 0x6800;
    static constexpr int kLastBarId = 0x68FF;

    struct Borders {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Borders&) const = default;
    };

    CResizeDialog(wxWindow* parent, wxWindowID id, const wxString& title);

    /// The sizer of the dialog's own controls (its resize layout).
    wxSizer* ContentSizer() { return m_content; }
    /// Set before the first Show to get a maximize box.
    void SetMaximizeBox(bool on) { m_maximizeBox = on; }
    /// Docks a control bar (a child with an id in the bar range) on one side
    /// and marks the dialog as having bars.
    void AddControlBar(wxWindow* bar, wxDirection side);
    /// Places the control bars and grows the dialog by any change of the
    /// space they take. Does nothing without bars, while minimized or empty.
    void RepositionControlBars();
    const Borders& BarBorders() const { return m_barBorders; }

protected:
    void OnInitDialog() override;

private:
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    Borders MeasureBars() const;

    struct Bar {
        wxWindow* window;
        wxDirection side;
    };
    std::vector<Bar> m_bars;
    wxBoxSizer* m_top;
    wxBoxSizer* m_middle;
    wxBoxSizer* m_bottom;
    wxBoxSizer* m_left;
    wxBoxSizer* m_right;
    wxBoxSizer* m_content;
    Borders m_barBorders;
    bool m_placing = false;
    bool m_hasBars = false;
    bool m_maximizeBox = false;
};
