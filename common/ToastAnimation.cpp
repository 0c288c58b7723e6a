/*
 * Works out the phase and visible share from the caller's clock and the start of the current
 * phase, so uneven timer ticks cause no drift. Start sets that clock and Update moves on from it.
 * Enter keeps the share at the moment of change, which lets hovering reverse a slide without a
 * jump.
 */
#include "common/ToastAnimation.h"

#include <algorithm>

void ToastAnimation::Start(std::int64_t now)
{
    m_visible = 0;
    Enter(Phase::Expanding, now);
    Update(now);
}

void ToastAnimation::Enter(Phase phase, std::int64_t now)
{
    m_phase = phase;
    m_phaseStart = now;
    m_visibleAtStart = m_visible;
}

void ToastAnimation::Update(std::int64_t now)
{
    // Phases may end within one step of a slow timer: carry the time over.
    for (;;) {
        double elapsed = static_cast<double>(now - m_phaseStart);
        double slide = std::max(1, m_timing.animationMs);
        switch (m_phase) {
        case Phase::Expanding: {
            // Only the rest of the slide: at 250 ms and a starting share of 0.4 this is 150 ms.
            double duration = m_timing.animationMs * (1 - m_visibleAtStart);
            if (elapsed < duration) {
                m_visible = m_visibleAtStart + elapsed / slide;
                return;
            }
            m_visible = 1;
            // The new phase begins where the old one ended, not at now, so the overrun counts
            // towards it.
            Enter(Phase::Showing, m_phaseStart + static_cast<std::int64_t>(duration));
            continue;
        }
        case Phase::Showing:
            if (m_hovered || elapsed < m_timing.showMs)
                return;
            Enter(Phase::Collapsing, m_phaseStart + m_timing.showMs);
            continue;
        case Phase::Collapsing:
            if (elapsed < m_timing.animationMs) {
                m_visible = std::max(0.0, 1 - elapsed / slide);
                return;
            }
            m_visible = 0;
            m_phase = Phase::Closed;
            return;
        case Phase::Closed:
            return;
        }
    }
}

void ToastAnimation::SetHovered(bool hovered, std::int64_t now)
{
    // Brings the phase up to now first, since the hover rules below depend on it.
    Update(now);
    if (m_phase == Phase::Closed || hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (hovered && m_phase == Phase::Collapsing)
        Enter(Phase::Expanding, now);
    else if (!hovered && m_phase == Phase::Showing)
        Enter(Phase::Showing, now); // the stay starts again
}
