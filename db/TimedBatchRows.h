#pragma once

// How many rows the next transaction of background work takes, sized from
// the time the last one held the connection it shares with the windows: a
// slow disk or a busy machine gets shorter transactions, a quick one longer,
// so each stays near the same time wherever the program runs.

#include <algorithm>
#include <chrono>
#include <cstddef>

class TimedBatchRows {
public:
    using Duration = std::chrono::steady_clock::duration;

    TimedBatchRows(size_t firstRows, Duration target, size_t minRows, size_t maxRows)
        : m_rows(firstRows), m_target(target), m_minRows(minRows), m_maxRows(maxRows)
    {
    }

    size_t Rows() const { return m_rows; }

    /// The last transaction did `rows` rows in `took`.
    void Took(size_t rows, Duration took)
    {
        if (rows == 0)
            return;
        if (took > m_target) {
            m_rows = std::max(m_minRows, Scaled(rows, took));
            return;
        }
        // A short one that ran out of rows says little of the cost per row.
        if (rows < m_rows)
            return;
        // At most twice as many: one quick transaction (pages still cached)
        // must not size the next far past what the time allows.
        const size_t doubled = 2 * m_rows;
        m_rows = std::min(m_maxRows, took > Duration::zero() ? std::min(doubled, Scaled(rows, took))
                                                             : doubled);
    }

private:
    size_t Scaled(size_t rows, Duration took) const
    {
        return static_cast<size_t>(static_cast<double>(rows) *
                                   static_cast<double>(m_target.count()) /
                                   static_cast<double>(took.count()));
    }

    size_t m_rows;
    Duration m_target;
    size_t m_minRows;
    size_t m_maxRows;
};
