#pragma once

// Helpers of the shipping window tests: a queued button click, a recorded
// message box, and a driver that runs steps from a timer while the modal
// windows under test run (ShownDialog finds them).

#include "common/OutputJob.h"
#include "tests/app/ShownDialogs.h"
#include "tests/ui/UiTestPump.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/dialog.h>

namespace daxtest {

inline void Click(wxWindow* button)
{
    auto* click = new wxCommandEvent(wxEVT_BUTTON, button->GetId());
    click->SetEventObject(button);
    button->GetEventHandler()->QueueEvent(click);
}

struct Box {
    std::wstring text;
    long icon;
    bool operator==(const Box&) const = default;
};

inline void PrintTo(const Box& box, std::ostream* out)
{
    *out << ::testing::PrintToString(box.text) << " icon " << box.icon;
}

/// Runs the steps one after the other (a step returning false is tried
/// again on the next tick) while run shows the modal windows; after the
/// time-out every modal dialog is cancelled.
inline void DriveModal(std::vector<std::function<bool()>> steps, const std::function<void()>& run,
                       std::chrono::seconds timeout = std::chrono::seconds(60))
{
    size_t index = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    CModalDriver driver([&] {
        if (std::chrono::steady_clock::now() > deadline) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            return true;
        }
        while (index < steps.size() && steps[index]())
            ++index;
        return index == steps.size();
    });
    run();
    EXPECT_EQ(index, steps.size()) << "step " << index << " never finished";
}

/// A DriveModal step: once the task window's job has ended ("停止" reads
/// "关闭"), keeps its title and log lines (waiting up to 20 s for minLines),
/// then closes it.
template <class Task>
std::function<bool()> KeepTaskLogAndClose(std::wstring& title, std::vector<std::wstring>& log,
                                          size_t minLines)
{
    return [&title, &log, minLines] {
        auto* task = ShownDialog<Task>();
        if (!task || task->State() != OutputJobState::Finished ||
            task->StopButton()->GetLabel() != wxString(L"关闭"))
            return false;
        title = task->GetTitle().ToStdWstring();
        PumpUntil([&] { return task->LogList()->GetItemCount() >= minLines; },
                  std::chrono::seconds(20));
        for (size_t i = 0; i < task->LogList()->GetItemCount(); ++i)
            log.push_back(task->LogList()->GetItemMarkup(i));
        Click(task->StopButton());
        return true;
    };
}

/// Whether a kept log holds the line.
inline bool KeptLogHas(const std::vector<std::wstring>& log, const std::wstring& text,
                       LogSeverity severity = LogSeverity::Info)
{
    return std::find(log.begin(), log.end(), LogLineMarkup(text, severity)) != log.end();
}

} // namespace daxtest
