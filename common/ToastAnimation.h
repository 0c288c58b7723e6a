#pragma once

// The life of a toast on a clock given by the caller (milliseconds): it
// slides in, stays, slides out and is closed. While the mouse is over it, it
// stays: a toast sliding out comes back, and the stay starts again when the
// mouse leaves.

#include "common/ToastLayout.h"

#include <cstdint>

class ToastAnimation {
public:
    enum class Phase { Expanding, Showing, Collapsing, Closed };

    explicit ToastAnimation(ToastTiming timing) : m_timing(timing) {}

    void Start(std::int64_t now);
    /// Moves on to the phase of the given time.
    void Update(std::int64_t now);
    void SetHovered(bool hovered, std::int64_t now);
    /// Ends the toast at once (its close item).
    void Close() { m_phase = Phase::Closed; }

    Phase GetPhase() const { return m_phase; }
    /// The share shown, 0 to 1.
    double Visible() const { return m_visible; }

private:
    void Enter(Phase phase, std::int64_t now);

    ToastTiming m_timing;
    Phase m_phase = Phase::Expanding;
    std::int64_t m_phaseStart = 0;
    double m_visibleAtStart = 0;
    double m_visible = 0;
    bool m_hovered = false;
};
