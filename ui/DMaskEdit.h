#pragma once

// A text box with an optional input mask (see common/EditMask.h) or a
// digits-only rule; the in-place edit cells use it.

#include "common/EditMask.h"

#include <optional>
#include <wx/textctrl.h>

class CDMaskEdit : public wxTextCtrl {
public:
    CDMaskEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    /// Sets the mask; the text becomes the mask's initial text.
    void SetEditMask(const wxString& mask, const wxString& literal, const wxString& defaultText);
    /// Accept digits only (ignored while a mask is set).
    void SetNumbersOnly(bool on) { m_numbersOnly = on; }
    bool HasMask() const { return m_mask.has_value(); }
    /// What typing ch at the caret does; false when refused.
    bool TypeChar(wxChar ch);

private:
    void OnChar(wxKeyEvent& event);

    std::optional<CEditMask> m_mask;
    bool m_numbersOnly = false;
};
