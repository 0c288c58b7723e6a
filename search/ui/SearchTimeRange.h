#pragma once

// The time range of a search form: the preset radios "今天", "近1周" and
// "近1个月" and, inside the form's custom time group, the date combos and
// time pickers of the two bounds. A preset fills both dates as of the clock
// with the whole days' times (00:00:00 to 23:59:59) and is remembered.
// Opening the custom time group unchecks the preset (typed dates are no
// preset); closing it with none checked checks and runs the remembered one
// again, over the typed dates. UI thread only.

#include "search/SearchOptionForm.h"

#include <string>
#include <wx/string.h>

class CDatePickerCombo;
class wxRadioButton;
class wxSizer;
class wxTimePickerCtrl;
class wxWindow;

class CSearchTimeRange {
public:
    enum ControlId {
        kFromTimeId = 1032,
        kFromDateId = 1036,
        kToDateId = 1037,
        kToTimeId = 1038,
        kFromLabelId = 1040,
        kToLabelId = 1041,
    };

    /// The preset radios in a row on the form (ids kPresetToday to
    /// kPresetMonth), for the form's sizer.
    wxSizer* CreatePresets(wxWindow* form);
    /// The bounds' controls on the custom time group's pane, with its sizer.
    void CreateBounds(wxWindow* pane);

    /// Checks nothing but runs the preset: dates, times, remembered.
    void RunPreset(int preset);
    /// Checks the preset and runs it.
    void CheckPreset(int preset);
    wxRadioButton* Preset(int preset) const;
    /// The preset checked, 0 when none is.
    int CheckedPreset() const;
    void UncheckPreset();
    /// What opening (true) or closing the custom time group does.
    void OnCustomTimeToggled(bool expanded);
    /// The whole days' times: 00:00:00 and 23:59:59.
    void SetDayTimes();

    /// The bounds as the controls hold them; times as "HH:MM:SS".
    void ReadBounds(std::wstring& fromDate, std::wstring& fromTime, std::wstring& toDate,
                    std::wstring& toTime) const;

    CDatePickerCombo* FromDate() const { return m_fromDate; }
    CDatePickerCombo* ToDate() const { return m_toDate; }
    wxTimePickerCtrl* FromTime() const { return m_fromTime; }
    wxTimePickerCtrl* ToTime() const { return m_toTime; }

private:
    int m_lastPreset = kPresetToday;
    wxRadioButton* m_presets[3] = {};
    /// Hidden member of the presets' group: GTK keeps one radio of a group
    /// ticked, so "no preset" ticks this one.
    wxRadioButton* m_noPreset = nullptr;
    CDatePickerCombo* m_fromDate = nullptr;
    CDatePickerCombo* m_toDate = nullptr;
    wxTimePickerCtrl* m_fromTime = nullptr;
    wxTimePickerCtrl* m_toTime = nullptr;
};
