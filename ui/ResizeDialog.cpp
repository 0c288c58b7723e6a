/*
 * Lays the content between four strips of bars and keeps its size by resizing the whole dialog.
 * AddControlBar only puts a bar into its strip; the next size event or a direct call of
 * RepositionControlBars measures the shown bars, compares them with the space last accounted for
 * in m_barBorders, and adds the difference to the window.
 */
#include "ui/ResizeDialog.h"

CResizeDialog::CResizeDialog(wxWindow* parent, wxWindowID id, const wxString& title)
{
    Create(parent, id, title, wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // Bars sit in their own rows and columns around the content, so placing
    // them never overlaps the dialog's controls.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_top = new wxBoxSizer(wxVERTICAL);
    m_middle = new wxBoxSizer(wxHORIZONTAL);
    m_bottom = new wxBoxSizer(wxVERTICAL);
    m_left = new wxBoxSizer(wxHORIZONTAL);
    m_right = new wxBoxSizer(wxHORIZONTAL);
    m_content = new wxBoxSizer(wxVERTICAL);
    m_middle->Add(m_left, 0, wxEXPAND);
    // Only the content has a proportion in this row, so it takes the spare width while the side
    // bars keep their own.
    m_middle->Add(m_content, 1, wxEXPAND);
    m_middle->Add(m_right, 0, wxEXPAND);
    outer->Add(m_top, 0, wxEXPAND);
    outer->Add(m_middle, 1, wxEXPAND);
    outer->Add(m_bottom, 0, wxEXPAND);
    SetSizer(outer);
    Bind(wxEVT_CHAR_HOOK, &CResizeDialog::OnCharHook, this);
    Bind(wxEVT_SIZE, &CResizeDialog::OnSize, this);
}

void CResizeDialog::OnInitDialog()
{
    if (m_maximizeBox && !HasFlag(wxMAXIMIZE_BOX))
        SetWindowStyleFlag(GetWindowStyleFlag() | wxMAXIMIZE_BOX);
}

void CResizeDialog::OnCharHook(wxKeyEvent& event)
{
    // Escape would cancel the dialog; workers' dialogs end only by their own rules.
    if (event.GetKeyCode() == WXK_ESCAPE)
        return;
    event.Skip();
}

void CResizeDialog::OnSize(wxSizeEvent& event)
{
    RepositionControlBars();
    event.Skip();
}

void CResizeDialog::AddControlBar(wxWindow* bar, wxDirection side)
{
    wxASSERT(bar->GetId() >= kFirstBarId && bar->GetId() <= kLastBarId);
    m_bars.push_back({bar, side});
    wxBoxSizer* sizer = side == wxTOP     ? m_top
                        : side == wxLEFT  ? m_left
                        : side == wxRIGHT ? m_right
                                          : m_bottom;
    sizer->Add(bar, 0, wxEXPAND);
    m_hasBars = true;
}

CResizeDialog::Borders CResizeDialog::MeasureBars() const
{
    Borders borders;
    for (const Bar& bar : m_bars) {
        // A hidden bar counts as zero, so hiding one gives its space back at the next
        // repositioning.
        if (!bar.window->IsShown())
            continue;
        wxSize size = bar.window->GetBestSize();
        switch (bar.side) {
        case wxLEFT:
            borders.left += size.x;
            break;
        case wxTOP:
            borders.top += size.y;
            break;
        case wxRIGHT:
            borders.right += size.x;
            break;
        default:
            borders.bottom += size.y;
        }
    }
    return borders;
}

void CResizeDialog::RepositionControlBars()
{
    if (m_placing || !m_hasBars || IsIconized() || GetClientSize().x <= 0 || GetClientSize().y <= 0)
        return;
    // SetSize below can raise a size event, which leads back here through OnSize; the flag makes
    // that inner call return before it measures against the old borders.
    m_placing = true;
    Borders now = MeasureBars();
    if (!(now == m_barBorders)) {
        // The growth is signed: a bottom bar 22 high gives (0, 22) when it appears and (0, -22)
        // when it is hidden later.
        wxSize growth((now.left - m_barBorders.left) + (now.right - m_barBorders.right),
                      (now.top - m_barBorders.top) + (now.bottom - m_barBorders.bottom));
        wxSize minimum = GetMinSize();
        // The minimum moves with the bars so that it leaves the content the same room; one not set
        // in both directions stays as it is.
        if (minimum.x > 0 && minimum.y > 0)
            SetMinSize(minimum + growth);
        SetSize(GetSize() + growth);
    }
    m_barBorders = now;
    Layout();
    m_placing = false;
}
