#pragma once

// CGaugeProgress: a job's IJobProgress drawn on a wxGauge. Jobs set the
// range, position and steps from any thread; the values are kept clamped in
// atomics and one posted refresh at a time draws the latest of them, so a
// job stepping thousands of times costs the UI thread a few redraws. Until a
// range is set the bar is not touched (its owner may show a marquee).
//
// Create and destroy it on the UI thread with its gauge.

#include "common/JobProgress.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <wx/gauge.h>

class CGaugeProgress : public IJobProgress {
public:
    explicit CGaugeProgress(wxGauge* gauge);

    void SetProgressRange(int upper) override;
    void SetProgressPos(int position) override;
    void StepProgress() override;

    /// Forgets the range (the owner goes back to its marquee). UI thread.
    void Reset();
    /// True once a range was set since the start or the last Reset.
    bool HasRange() const { return m_upper.load() >= 0; }
    int Upper() const { return m_upper.load(); }
    int Position() const { return m_position.load(); }

private:
    void PostRefresh();
    void Refresh();

    wxGauge* m_gauge;
    WindowLinkPtr m_link;
    std::atomic<int> m_upper{-1};
    std::atomic<int> m_position{0};
    std::atomic<bool> m_refreshPosted{false};
};
