#pragma once

// CDelayReceiveTimeParamDlg: asks for the number of days the buyers'
// confirmation deadlines are extended by: a task panel with the list of
// 3, 5, 7 and 10 days (3 chosen) and "开始". Only its width may change.
// The days are read after wxID_OK. UI thread only.

#include "net/ui/DialogMessage.h"
#include "ui/DTaskPanelDlgBase.h"

#include <wx/choice.h>

class CTaskPanelButtonItem;

class CDelayReceiveTimeParamDlg : public CDTaskPanelDlgBase {
public:
    static constexpr int kDaysListId = 1089;
    static constexpr int kStartId = 1299;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    explicit CDelayReceiveTimeParamDlg(wxWindow* parent);

    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }
    int Days() const { return m_days; }

    wxChoice* DaysList() const { return m_daysList; }
    CTaskPanelButtonItem* StartButton() const { return m_start; }
    /// What a click on "开始" does.
    void OnStart();

protected:
    void OnInitDialog() override;

private:
    void OnPanelMessage(CWindowMessageEvent& event);

    DialogMessageFunction m_message;
    wxChoice* m_daysList = nullptr;
    CTaskPanelButtonItem* m_start = nullptr;
    int m_days = 0;
};
