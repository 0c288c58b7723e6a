/*
 * Fills and reads the two bounds of a time range, either from a preset radio or from what the user
 * typed. Clicking a radio leads to RunPreset, which remembers the preset and overwrites the date
 * combos and time pickers; ReadBounds later takes the texts from those same controls.
 * CreatePresets and CreateBounds must both have run before a preset is run or the bounds are read,
 * because the control pointers are null until then.
 */
#include "search/ui/SearchTimeRange.h"

#include "common/TimeTexts.h"
#include "ui/DatePickerCombo.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timectrl.h>

namespace {

std::wstring TimeText(const wxTimePickerCtrl* picker)
{
    int hour = 0, minute = 0, second = 0;
    picker->GetTime(&hour, &minute, &second);
    // Padding to two digits keeps the width fixed: 9:05:00 becomes 09:05:00, so these texts sort
    // in time order.
    return wxString::Format("%02d:%02d:%02d", hour, minute, second).ToStdWstring();
}

} // namespace

wxSizer* CSearchTimeRange::CreatePresets(wxWindow* form)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wchar_t* texts[] = {L"今天", L"近1周", L"近1个月"};
    for (int i = 0; i < 3; ++i) {
        // Only the first radio opens a group; the later ones join it. The ids count up from
        // kPresetToday, which Preset relies on to get back to the index.
        m_presets[i] = new wxRadioButton(form, kPresetToday + i, texts[i], wxDefaultPosition,
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        row->Add(m_presets[i], 0, wxRIGHT, 6);
        m_presets[i]->Bind(wxEVT_RADIOBUTTON, [this, preset = kPresetToday + i](wxCommandEvent&) {
            RunPreset(preset);
        });
    }
    // Must follow the presets directly, with no new group style, to belong to their group.
    m_noPreset = new wxRadioButton(form, wxID_ANY, wxEmptyString);
    m_noPreset->Hide();
    return row;
}

void CSearchTimeRange::CreateBounds(wxWindow* pane)
{
    auto* sizer = new wxFlexGridSizer(3, 4, 4);
    sizer->AddGrowableCol(1);
    m_fromDate = new CDatePickerCombo(pane, kFromDateId);
    m_fromDate->SetMaxSelectableDays(1);
    m_fromTime = new wxTimePickerCtrl(pane, kFromTimeId);
    m_toDate = new CDatePickerCombo(pane, kToDateId);
    m_toDate->SetMaxSelectableDays(1);
    m_toTime = new wxTimePickerCtrl(pane, kToTimeId);
    sizer->Add(new wxStaticText(pane, kFromLabelId, L"起"), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(m_fromDate, 1, wxEXPAND);
    sizer->Add(m_fromTime, 0);
    sizer->Add(new wxStaticText(pane, kToLabelId, L"至"), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(m_toDate, 1, wxEXPAND);
    sizer->Add(m_toTime, 0);
    pane->SetSizer(sizer);
}

void CSearchTimeRange::RunPreset(int preset)
{
    // An id outside the presets leaves the bounds and the remembered preset as they were.
    if (!Preset(preset))
        return;
    m_lastPreset = preset;
    const auto [from, to] = PresetDates(preset, CurrentTime());
    m_fromDate->SetValue(wxString(from));
    m_toDate->SetValue(wxString(to));
    SetDayTimes();
}

void CSearchTimeRange::CheckPreset(int preset)
{
    if (wxRadioButton* radio = Preset(preset)) {
        radio->SetValue(true);
        // Setting a radio from code sends no event, so the preset has to be run explicitly.
        RunPreset(preset);
    }
}

wxRadioButton* CSearchTimeRange::Preset(int preset) const
{
    return preset >= kPresetToday && preset <= kPresetMonth ? m_presets[preset - kPresetToday]
                                                            : nullptr;
}

int CSearchTimeRange::CheckedPreset() const
{
    for (int preset = kPresetToday; preset <= kPresetMonth; ++preset)
        if (Preset(preset)->GetValue())
            return preset;
    // Reached when the hidden radio holds the group's tick.
    return 0;
}

void CSearchTimeRange::UncheckPreset()
{
    m_noPreset->SetValue(true);
}

// Unchecking leaves m_lastPreset alone, which is what makes the return possible: after the second
// preset, opening unchecks it and closing runs it again. A preset picked while the group is open
// is still checked at closing, so nothing is rerun.
void CSearchTimeRange::OnCustomTimeToggled(bool expanded)
{
    if (expanded)
        UncheckPreset();
    else if (CheckedPreset() == 0)
        CheckPreset(m_lastPreset);
}

void CSearchTimeRange::SetDayTimes()
{
    m_fromTime->SetTime(0, 0, 0);
    m_toTime->SetTime(23, 59, 59);
}

void CSearchTimeRange::ReadBounds(std::wstring& fromDate, std::wstring& fromTime,
                                  std::wstring& toDate, std::wstring& toTime) const
{
    fromDate = m_fromDate->GetValue().ToStdWstring();
    fromTime = TimeText(m_fromTime);
    toDate = m_toDate->GetValue().ToStdWstring();
    toTime = TimeText(m_toTime);
}
