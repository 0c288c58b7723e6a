/*
 * Draws the separator and text items and hosts three native controls as panel items. A drawn item
 * reports its height and later paints inside the rectangle it is given, so GetHeight and Draw must
 * agree on the line arithmetic. Each control is created as a child of the panel and then
 * registered with the group; the button and the check box use the returned item to report a
 * mouse-down, while the edit box handles its own Ctrl keys.
 */
#include "ui/TaskPanelItems.h"

#include <algorithm>
#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/settings.h>

void CTaskPanelSeparatorItem::Draw(wxDC& dc, const wxRect& rect) const
{
    wxRect line = rect;
    // Of the 4 pixels of height one row stays free above and one below, which leaves two rows for
    // the shadow and the highlight.
    line.Deflate(0, 1);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    dc.SetPen(wxPen(shadow));
    dc.DrawLine(line.GetLeft(), line.GetTop(), line.GetRight(), line.GetTop());
    dc.DrawLine(line.GetLeft(), line.GetTop(), line.GetLeft(), line.GetBottom());
    dc.SetPen(wxPen(highlight));
    // DrawLine leaves out its end point, so one more pixel is needed to reach the bottom right
    // corner.
    dc.DrawLine(line.GetLeft(), line.GetBottom(), line.GetRight() + 1, line.GetBottom());
    dc.DrawLine(line.GetRight(), line.GetTop(), line.GetRight(), line.GetBottom());
}

namespace {
wxArrayString TextLines(const wxString& text)
{
    wxString plain = text;
    plain.Replace(L"\r\n", L"\n");
    // The null escape character turns escaping off, so a backslash in the text stays as it is.
    return wxSplit(plain, L'\n', L'\0');
}
} // namespace

CTaskPanelTextItem::CTaskPanelTextItem(wxString text, int id) : m_text(std::move(text))
{
    SetID(id);
}

int CTaskPanelTextItem::GetHeight(int) const
{
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const int line = font.GetPixelSize().y > 0 ? font.GetPixelSize().y + 4 : 18;
    // A font 12 pixels high gives lines of 16, so two lines need 34; an empty text still takes the
    // height of one line.
    return line * static_cast<int>(std::max<size_t>(1, TextLines(m_text).size())) + 2;
}

void CTaskPanelTextItem::Draw(wxDC& dc, const wxRect& rect) const
{
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const wxArrayString lines = TextLines(m_text);
    // Undoes the sum in GetHeight: (34 - 2) / 2 gives 16 again.
    const int lineHeight = lines.empty() ? 0 : (rect.height - 2) / static_cast<int>(lines.size());
    int y = rect.y + 1;
    for (const wxString& line : lines) {
        dc.DrawText(line, rect.x + 2, y + (lineHeight - dc.GetCharHeight()) / 2);
        y += lineHeight;
    }
}

void CTaskPanelTextItem::SetText(const wxString& text)
{
    m_text = text;
    // Before the item joins a group there is no panel to lay out.
    if (Group() != nullptr)
        Group()->Panel()->Reposition();
}

bool CTaskPanelButtonItem::Create(CDTaskPanelGroup* group, const wxString& caption,
                                  const wxRect& rect, int id)
{
    if (!wxButton::Create(group->Panel(), id, caption, rect.GetPosition(), rect.GetSize()))
        return false;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_controlItem = group->AddControlItem(this, id);
    // Bound only once m_controlItem is set, since the handler uses it without a null test.
    Bind(wxEVT_LEFT_DOWN, &CTaskPanelButtonItem::OnLeftDown, this);
    return true;
}

void CTaskPanelButtonItem::OnLeftDown(wxMouseEvent&)
{
    m_controlItem->Group()->Panel()->NotifyItemClicked(m_controlItem);
}

bool CTaskPanelCheckItem::Create(CDTaskPanelGroup* group, const wxString& caption,
                                 const wxRect& rect, int id)
{
    if (!wxCheckBox::Create(group->Panel(), id, caption, rect.GetPosition(), rect.GetSize()))
        return false;
    SetFont(group->Panel()->GetFont());
    m_controlItem = group->AddControlItem(this, id);
    Bind(wxEVT_LEFT_DOWN, &CTaskPanelCheckItem::OnLeftDown, this);
    // The press never reaches the toolkit, so neither must its double-click.
    Bind(wxEVT_LEFT_DCLICK, &CTaskPanelCheckItem::OnLeftDown, this);
    return true;
}

void CTaskPanelCheckItem::OnLeftDown(wxMouseEvent&)
{
    m_controlItem->Group()->Panel()->NotifyItemClicked(m_controlItem);
}

bool CTaskPanelEditItem::Create(CDTaskPanelGroup* group, const wxRect& rect, int id, long style)
{
    if (!wxTextCtrl::Create(group->Panel(), id, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                            style | wxBORDER_SUNKEN))
        return false;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_controlItem = group->AddControlItem(this, id);
    Bind(wxEVT_KEY_DOWN, &CTaskPanelEditItem::OnKeyDown, this);
    return true;
}

void CTaskPanelEditItem::OnKeyDown(wxKeyEvent& event)
{
    // The panel's own key handling would take these; the edit box keeps them.
    // (Selecting all leaves the caret at the end, in view.)
    if (!event.ControlDown() || event.AltDown()) {
        // Ctrl+Alt passes through as well, because AltGr is reported that way on Windows and may
        // be typing a character.
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case 'A':
        SetSelection(-1, -1);
        break;
    case 'C':
        Copy();
        break;
    case 'V':
        Paste();
        break;
    case 'X':
        Cut();
        break;
    case 'Z':
        Undo();
        break;
    default:
        // Other Ctrl keys, such as caret moves by word, keep their normal handling.
        event.Skip();
    }
}
