#pragma once

// The order the report grid sorts its records in: the grouping columns
// first, then the sort columns, each read through the records' items; equal
// records keep the order they came in. Used by the grid core only.

#include "common/ReportRecordBase.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// One column of the order: the item it reads and its direction; groups
/// compares the group identity (else the group caption) instead of the value.
struct ReportSortKey {
    int item;
    bool ascending;
    bool groups;
};

/// The first position of [from, count) where before(position) holds (count
/// when none), for a predicate that once true stays true. It gallops from
/// from: a sorted run of values merged one by one lands each near the last.
template <class Before> size_t GallopToFirst(size_t from, size_t count, const Before& before)
{
    size_t low = from;
    size_t high = from;
    for (size_t step = 1; high < count && !before(high); step *= 2) {
        low = high + 1;
        high = std::min(count, high + step);
    }
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (before(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

/// Whether a sorts before b.
bool ReportRecordLess(const CDReportRecordBase& a, const CDReportRecordBase& b,
                      const std::vector<ReportSortKey>& keys);

/// Stable sort of the records.
void SortReportRecords(std::vector<CDReportRecordBase*>& records, std::vector<ReportSortKey> keys);

/// The records shown, in sort order, each with a copy of the text its first
/// key compares kept beside it, so merging compares compact memory first
/// (and needs no item of a record made on demand to stay).
class CSortedReportRecords {
public:
    /// Records already sorted by the keys.
    void Assign(std::vector<CDReportRecordBase*> records, std::vector<ReportSortKey> keys);
    void Clear();
    const std::vector<CDReportRecordBase*>& Records() const { return m_records; }

    /// Merges records sorted on their own into them: each goes after the
    /// records it ties with, as a stable sort of all of them in record order
    /// would place it, since every record kept came first. previous (when
    /// given) receives the records before the merge, gaps per added record
    /// the position among them it went before.
    void Merge(const std::vector<CDReportRecordBase*>& added,
               std::vector<CDReportRecordBase*>* previous, std::vector<size_t>& gaps);

private:
    /// Where a first key's text lies in m_keyTexts; length kNoKey when the
    /// items compare themselves.
    struct KeySpan {
        size_t offset = 0;
        size_t length = 0;
    };
    static constexpr size_t kNoKey = size_t(-1);
    /// Appends the first key's text of a record to m_keyTexts.
    KeySpan AppendFirstKey(const CDReportRecordBase& record);
    std::wstring_view KeyText(KeySpan span) const
    {
        return std::wstring_view(m_keyTexts).substr(span.offset, span.length);
    }

    std::vector<ReportSortKey> m_keys;
    std::vector<CDReportRecordBase*> m_records;
    std::vector<KeySpan> m_firstKeys;
    std::wstring m_keyTexts; // the texts of m_firstKeys (a merge appends)
};
