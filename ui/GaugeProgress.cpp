#include "ui/GaugeProgress.h"

#include <algorithm>
#include <wx/thread.h>

CGaugeProgress::CGaugeProgress(wxGauge* gauge) : m_gauge(gauge), m_link(CWindowLink::Create(gauge))
{
}

void CGaugeProgress::SetProgressRange(int upper)
{
    m_position = 0;
    m_upper = std::max(upper, 0);
    PostRefresh();
}

void CGaugeProgress::SetProgressPos(int position)
{
    m_position = std::clamp(position, 0, std::max(m_upper.load(), 0));
    PostRefresh();
}

void CGaugeProgress::StepProgress()
{
    // Never past the range: a job may step once more than it announced.
    const int upper = std::max(m_upper.load(), 0);
    int position = m_position.load();
    while (position < upper && !m_position.compare_exchange_weak(position, position + 1)) {
    }
    PostRefresh();
}

void CGaugeProgress::Reset()
{
    m_upper = -1;
    m_position = 0;
}

void CGaugeProgress::PostRefresh()
{
    if (wxThread::IsMain()) {
        Refresh();
        return;
    }
    if (m_refreshPosted.exchange(true))
        return;
    // The call goes to the gauge, so it is dropped once the gauge is gone
    // (and this object with it).
    PostToWindow(m_link, [this](wxWindow&) {
        m_refreshPosted = false;
        Refresh();
    });
}

void CGaugeProgress::Refresh()
{
    const int upper = m_upper.load();
    if (upper < 0)
        return;
    // A gauge cannot have a range of 0: an empty stage shows an empty bar.
    const int range = std::max(upper, 1);
    if (m_gauge->GetRange() != range)
        m_gauge->SetRange(range);
    const int position = std::min(m_position.load(), range);
    if (m_gauge->GetValue() != position)
        m_gauge->SetValue(position);
}
