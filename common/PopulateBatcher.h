#pragma once

// When a grid fed one row at a time is populated: after more rows than the
// batch size since the last intermediate populate, the batch size then
// doubling while below 500. The count of rows since the last populate is
// shared by every grid of one kind (all database views share one, all report
// dialogs another); only an intermediate populate resets it. GUI-free; the
// UI thread owns the counters.

class CPopulateBatcher {
public:
    static constexpr int kGrowLimit = 500;

    CPopulateBatcher(int& sharedCounter, int batchSize)
        : m_counter(sharedCounter), m_batchSize(batchSize)
    {
    }

    /// Counts one added row; true when the grid must be populated now.
    bool RowAdded()
    {
        if (++m_counter <= m_batchSize)
            return false;
        m_counter = 0;
        if (m_batchSize < kGrowLimit)
            m_batchSize *= 2;
        return true;
    }

    int BatchSize() const { return m_batchSize; }

private:
    int& m_counter;
    int m_batchSize;
};
