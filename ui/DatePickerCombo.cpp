/*
 * Replaces a combo's drop list with a modal calendar and writes the picked day or range back as
 * text. OnButtonClick builds a request from the combo's screen rectangle, day limit and current
 * text, and RunPicker answers it through the installed runner or the dialog. In the dialog, day
 * clicks and the today button go through SelectRange, which orders and limits the range, stores it
 * in m_first and m_last and has MarkDays show it. An empty result leaves the combo's text as it
 * was.
 */
#include "ui/DatePickerCombo.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/sizer.h>

namespace {

wxDateTime ToDateTime(const CalendarDate& date)
{
    // CalendarDate counts months from 1 and wxDateTime from 0, so March is 3 on one side and 2 on
    // the other.
    return wxDateTime(wxDateTime::wxDateTime_t(date.day), wxDateTime::Month(date.month - 1),
                      date.year);
}

CalendarDate FromDateTime(const wxDateTime& date)
{
    return {date.GetYear(), int(date.GetMonth()) + 1, int(date.GetDay())};
}

// The combo drops the calendar instead of its list; wxComboCtrl still wants a
// popup, so it gets one that is never opened.
class UnusedListPopup : public wxComboPopup {
public:
    bool Create(wxWindow* parent) override
    {
        m_window = new wxWindow(parent, wxID_ANY);
        m_window->Hide();
        return true;
    }
    wxWindow* GetControl() override { return m_window; }
    void SetStringValue(const wxString& value) override { m_value = value; }
    wxString GetStringValue() const override { return m_value; }

private:
    wxWindow* m_window = nullptr;
    wxString m_value;
};

} // namespace

CDatePickerControlEx::CDatePickerControlEx(wxWindow* parent, const DatePickerRequest& request)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE),
      m_request(request)
{
    wxDateTime start = request.marked ? ToDateTime(*request.marked) : wxDateTime::Today();
    m_calendar = new wxGenericCalendarCtrl(this, wxID_ANY, start, wxDefaultPosition, wxDefaultSize,
                                           wxCAL_SHOW_HOLIDAYS);
    // The selection begins as the start day, so OK without a click returns that day and a first
    // Shift click extends from it.
    m_first = m_last = FromDateTime(start);
    auto* today = new wxButton(this, wxID_ANY, wxString::FromUTF8("今天"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_calendar, 1, wxEXPAND | wxALL, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(today, 0, wxRIGHT, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 2);
    SetSizerAndFit(sizer);

    wxSize size = GetMinSize() + wxSize(4, 4);
    // Lines up the right edges and drops the dialog from the combo's bottom. GetRight is the last
    // pixel inside, hence the + 1: with a right of 379 and a dialog 200 wide, it starts at 180 and
    // also ends at 379.
    SetSize(request.screenRect.GetRight() + 1 - size.x, request.screenRect.GetBottom(), size.x,
            size.y);

    m_calendar->Bind(wxEVT_CALENDAR_SEL_CHANGED, &CDatePickerControlEx::OnDayClicked, this);
    // Attributes belong to day numbers, not dates, so each newly shown month needs its own marks.
    m_calendar->Bind(wxEVT_CALENDAR_PAGE_CHANGED, [this](wxCalendarEvent&) { MarkDays(); });
    today->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CalendarDate now = FromDateTime(wxDateTime::Today());
        SelectRange(now, now);
        EndModal(wxID_OK);
    });
    MarkDays();
}

void CDatePickerControlEx::SelectRange(const CalendarDate& first, const CalendarDate& last)
{
    wxDateTime from = ToDateTime(first);
    wxDateTime to = ToDateTime(last);
    if (to < from)
        std::swap(from, to);
    int limit = m_request.maxSelectableDays;
    // Both ends count: 1 to 5 March differ by 4 days but select 5. With a limit of 3, the end
    // moves to 1 + 2, 3 March. The earlier day stays, even when the later one was the start of the
    // selection.
    if (limit > 0 && (to - from).GetDays() + 1 > limit)
        to = from + wxDateSpan::Days(limit - 1);
    m_first = FromDateTime(from);
    m_last = FromDateTime(to);
    MarkDays();
}

void CDatePickerControlEx::OnDayClicked(wxCalendarEvent& event)
{
    CalendarDate day = FromDateTime(event.GetDate());
    // The range extends from m_first, which is the earlier day after each selection. With no
    // limit, a click on 5, then Shift clicks on 3 and 8, give 3 to 5 and then 3 to 8.
    if (wxGetKeyState(WXK_SHIFT))
        SelectRange(m_first, day);
    else
        SelectRange(day, day);
}

void CDatePickerControlEx::MarkDays()
{
    wxDateTime shown = m_calendar->GetDate();
    wxDateTime from = ToDateTime(m_first);
    wxDateTime to = ToDateTime(m_last);
    for (int day = 1; day <= wxDateTime::GetNumberOfDays(shown.GetMonth(), shown.GetYear());
         ++day) {
        wxDateTime date(wxDateTime::wxDateTime_t(day), shown.GetMonth(), shown.GetYear());
        bool marked = m_request.marked && FromDateTime(date) == *m_request.marked;
        // IsBetween includes both ends, so a single-day selection still matches its day.
        bool selected = date.IsBetween(from, to);
        if (!marked && !selected) {
            // Clears what an earlier selection or another month left on this day number.
            m_calendar->ResetAttr(day);
            continue;
        }
        // The calendar takes ownership of the attribute in SetAttr, so each day needs a new one
        // and nothing here deletes it.
        auto* attr = new wxCalendarDateAttr;
        if (selected)
            attr->SetBackgroundColour(wxColour(200, 220, 255));
        if (marked) {
            attr->SetTextColour(*wxRED);
            attr->SetFont(m_calendar->GetFont().Bold());
        }
        m_calendar->SetAttr(day, attr);
    }
    m_calendar->Refresh();
}

CDatePickerCombo::CDatePickerCombo(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxPoint& pos, const wxSize& size)
    : wxComboCtrl(parent, id, value, pos, size)
{
    SetPopupControl(new UnusedListPopup);
    // However narrow its pane, a whole date stays readable beside the button.
    const int text = GetTextExtent(L"8888-88-88").x + 2 * GetCharWidth();
    SetMinSize(wxSize(std::max(GetMinSize().x, text + GetButtonSize().x), GetMinSize().y));
}

DatePickerResult CDatePickerCombo::RunPicker(const DatePickerRequest& request)
{
    if (m_runner)
        return m_runner(request);
    CDatePickerControlEx picker(this, request);
    if (picker.ShowModal() != wxID_OK)
        return std::nullopt;
    return picker.GetSelection();
}

void CDatePickerCombo::OnButtonClick()
{
    DatePickerRequest request;
    request.screenRect = GetScreenRect();
    request.maxSelectableDays = m_maxSelectableDays;
    // If the text yields no date, marked stays empty and the dialog starts at today with no day in
    // red.
    request.marked = ParseDateText(GetValue().ToStdWstring());
    DatePickerResult chosen = RunPicker(request);
    if (chosen) {
        SetValue(wxString(FormatDateRangeText(chosen->first, chosen->second)));
        SelectAll();
    }
}
