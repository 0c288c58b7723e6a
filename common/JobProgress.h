#pragma once

// The progress bar a batch job moves: a range set per stage, a position and
// single steps. Jobs call these from their worker or pool threads; the
// window that shows the bar clamps the values and draws on the UI thread.

class IJobProgress {
public:
    virtual ~IJobProgress() = default;
    /// The bar runs from 0 to upper from now on (a negative upper counts as 0).
    virtual void SetProgressRange(int upper) = 0;
    virtual void SetProgressPos(int position) = 0;
    /// Advances the bar by one, never past its range.
    virtual void StepProgress() = 0;
};
