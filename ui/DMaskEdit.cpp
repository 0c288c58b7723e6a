/*
 * Handles typed characters itself, so that a mask or the digits-only rule decides what reaches the
 * text. OnChar picks out the printable characters and gives them to TypeChar, where a mask, when
 * set, takes precedence over the digits rule.
 */
#include "ui/DMaskEdit.h"

CDMaskEdit::CDMaskEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size, style)
{
    Bind(wxEVT_CHAR, &CDMaskEdit::OnChar, this);
}

void CDMaskEdit::SetEditMask(const wxString& mask, const wxString& literal,
                             const wxString& defaultText)
{
    m_mask.emplace(mask.ToStdWstring(), literal.ToStdWstring(), defaultText.ToStdWstring());
    ChangeValue(m_mask->InitialText());
}

bool CDMaskEdit::TypeChar(wxChar ch)
{
    if (m_mask) {
        size_t pos = size_t(GetInsertionPoint());
        // A refused character leaves both text and caret as they were; an accepted one replaces
        // the whole text through ChangeValue, which sends no text event.
        std::optional<std::wstring> typed = m_mask->Type(GetValue().ToStdWstring(), pos, ch);
        if (!typed)
            return false;
        ChangeValue(*typed);
        SetInsertionPoint(long(pos));
        return true;
    }
    if (m_numbersOnly && (ch < '0' || ch > '9'))
        return false;
    WriteText(wxString(ch));
    return true;
}

void CDMaskEdit::OnChar(wxKeyEvent& event)
{
    wxChar ch = event.GetUnicodeKey();
    bool printable = ch != WXK_NONE && ch >= 0x20 && ch != 0x7F;
    // With neither rule set, printable characters too go to the native control.
    if (!printable || (!m_mask && !m_numbersOnly)) {
        // Editing keys pass; a masked edit keeps its length, so no deleting.
        if (m_mask && (event.GetKeyCode() == WXK_BACK || event.GetKeyCode() == WXK_DELETE))
            return;
        event.Skip();
        return;
    }
    TypeChar(ch);
}
