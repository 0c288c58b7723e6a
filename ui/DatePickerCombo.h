#pragma once

// The date-range combo of the search panes: its drop button opens a month
// calendar (CDatePickerControlEx) instead of a list and writes the chosen
// day ("2021-03-07") or range ("2021-03-07 - 2021-03-09") into its text.

#include "common/DatePickerText.h"

#include <functional>
#include <optional>
#include <utility>
#include <wx/combo.h>
#include <wx/dialog.h>

class wxGenericCalendarCtrl;
class wxCalendarEvent;

/// What the picker is opened with.
struct DatePickerRequest {
    std::optional<CalendarDate> marked; ///< the combo's current date, drawn bold red
    int maxSelectableDays = 0;          ///< 0 or less: no limit
    wxRect screenRect;                  ///< where the picker goes on the screen
};
/// The chosen first and last day; nothing when the user cancelled.
using DatePickerResult = std::optional<std::pair<CalendarDate, CalendarDate>>;

/// The month calendar dropped by the combo: a click picks a day, a click
/// with Shift held extends it to a range; "Today" picks today.
class CDatePickerControlEx : public wxDialog {
public:
    CDatePickerControlEx(wxWindow* parent, const DatePickerRequest& request);

    /// Selects the range first..last (clipped to the day limit).
    void SelectRange(const CalendarDate& first, const CalendarDate& last);
    std::pair<CalendarDate, CalendarDate> GetSelection() const { return {m_first, m_last}; }
    wxGenericCalendarCtrl* GetCalendar() const { return m_calendar; }

private:
    void OnDayClicked(wxCalendarEvent& event);
    void MarkDays();

    wxGenericCalendarCtrl* m_calendar;
    DatePickerRequest m_request;
    CalendarDate m_first;
    CalendarDate m_last;
};

class CDatePickerCombo : public wxComboCtrl {
public:
    using PickerRunner = std::function<DatePickerResult(const DatePickerRequest&)>;

    CDatePickerCombo(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    /// Largest number of days that may be selected; 0 or less: the picker's default.
    void SetMaxSelectableDays(int days) { m_maxSelectableDays = days; }
    /// Replaces the modal picker (tests answer it).
    void SetPickerRunner(PickerRunner runner) { m_runner = std::move(runner); }

    /// What the drop button does: runs the picker and writes the result.
    void OnButtonClick() override;

private:
    DatePickerResult RunPicker(const DatePickerRequest& request);

    int m_maxSelectableDays = 0;
    PickerRunner m_runner;
};
