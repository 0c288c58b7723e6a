#include "common/ReportRecordOrder.h"

#include "common/ReportRecordItemValues.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <typeinfo>

namespace {

int CompareItems(const CXTPReportRecordItem* a, const CXTPReportRecordItem* b, bool groups)
{
    if (!a || !b)
        return int(a != nullptr) - int(b != nullptr);
    return groups ? a->CompareGroupCaption(*b) : a->Compare(*b);
}

// Exact item types whose comparison, for sorting and for grouping alike, is
// the ordinal one of their caption. Subclasses may compare otherwise and are
// left to their own Compare.
const std::wstring* OrdinalSortText(const CXTPReportRecordItem* item)
{
    if (!item)
        return nullptr;
    const std::type_info& type = typeid(*item);
    if (type == typeid(CXTPReportRecordItemText) || type == typeid(CReportRecordItemBlurText) ||
        type == typeid(CXTPReportRecordItem) || type == typeid(CReportRecordItemBoolean) ||
        type == typeid(CReportRecordItemEnum))
        return &item->GetCaption();
    return nullptr;
}

// The text a key compares ordinally for the item, or null when the item's
// own comparison decides: grouping compares the group identity first.
const std::wstring* KeyText(const CXTPReportRecordItem* item, const ReportSortKey& key)
{
    return key.groups && item && item->GetGroupIdentity() ? item->GetGroupIdentity()
                                                          : OrdinalSortText(item);
}

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool ReportRecordLess(const CDReportRecordBase& a, const CDReportRecordBase& b,
                      const std::vector<ReportSortKey>& keys)
{
    for (const ReportSortKey& key : keys) {
        const CXTPReportRecordItem* itemA = a.GetItem(key.item);
        const CXTPReportRecordItem* itemB = b.GetItem(key.item);
        const std::wstring* textA = KeyText(itemA, key);
        const std::wstring* textB = KeyText(itemB, key);
        const int c =
            textA && textB ? Sign(textA->compare(*textB)) : CompareItems(itemA, itemB, key.groups);
        if (c != 0)
            return key.ascending ? c < 0 : c > 0;
    }
    return false;
}

namespace {

// Comparing two records through their items is a chain of dependent loads
// (record, item list, item, caption, text), a cache miss each among 50,000
// records. The keys are gathered once: the items, and the texts of items that
// sort by their caption (or the texts records keep themselves) copied into
// one buffer, so comparisons read compact memory. The order is the one the
// items' own comparisons give.
class SortKeys {
public:
    using Key = ReportSortKey;

    SortKeys(const std::vector<CDReportRecordBase*>& records, std::vector<Key> keys)
        : m_records(records), m_keys(std::move(keys)), m_items(records.size() * m_keys.size()),
          m_texts(m_items.size(), Span{0, kNoText})
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Key& key = m_keys[i % m_keys.size()];
            const CDReportRecordBase& record = *records[i / m_keys.size()];
            const size_t offset = m_buffer.size();
            // A record that keeps the text itself gives it without an item.
            if (record.AppendOrdinalText(key.item, m_buffer)) {
                m_texts[i] = Span{offset, m_buffer.size() - offset};
                continue;
            }
            m_items[i] = record.GetItem(key.item);
            if (const std::wstring* text = KeyText(m_items[i], key)) {
                m_texts[i] = Span{offset, text->size()};
                m_buffer += *text;
            }
        }
    }

    bool Less(size_t a, size_t b) const
    {
        const size_t count = m_keys.size();
        for (size_t k = 0; k < count; ++k) {
            const size_t ia = a * count + k;
            const size_t ib = b * count + k;
            const int c = m_texts[ia].length != kNoText && m_texts[ib].length != kNoText
                              ? Sign(Text(ia).compare(Text(ib)))
                              : CompareItems(Item(ia), Item(ib), m_keys[k].groups);
            if (c != 0)
                return m_keys[k].ascending ? c < 0 : c > 0;
        }
        return false;
    }

private:
    static constexpr size_t kNoText = size_t(-1);
    struct Span {
        size_t offset;
        size_t length;
    };
    std::wstring_view Text(size_t i) const
    {
        return std::wstring_view(m_buffer).substr(m_texts[i].offset, m_texts[i].length);
    }
    // Entries whose text came from the record have no item gathered.
    const CXTPReportRecordItem* Item(size_t i) const
    {
        return m_items[i] ? m_items[i]
                          : m_records[i / m_keys.size()]->GetItem(m_keys[i % m_keys.size()].item);
    }

    const std::vector<CDReportRecordBase*>& m_records;
    std::vector<Key> m_keys;
    std::vector<const CXTPReportRecordItem*> m_items;
    std::vector<Span> m_texts;
    std::wstring m_buffer;
};

} // namespace

void SortReportRecords(std::vector<CDReportRecordBase*>& records, std::vector<ReportSortKey> keys)
{
    if (keys.empty())
        return;
    const SortKeys sortKeys(records, std::move(keys));
    std::vector<uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&sortKeys](uint32_t a, uint32_t b) { return sortKeys.Less(a, b); });
    std::vector<CDReportRecordBase*> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = records[order[i]];
    records.swap(sorted);
}

void CSortedReportRecords::Assign(std::vector<CDReportRecordBase*> records,
                                  std::vector<ReportSortKey> keys)
{
    m_keys = std::move(keys);
    m_records = std::move(records);
    m_keyTexts.clear();
    m_firstKeys.clear();
    if (m_keys.empty())
        return;
    m_firstKeys.reserve(m_records.size());
    for (const CDReportRecordBase* record : m_records)
        m_firstKeys.push_back(AppendFirstKey(*record));
}

void CSortedReportRecords::Clear()
{
    m_records.clear();
    m_firstKeys.clear();
    m_keyTexts.clear();
}

CSortedReportRecords::KeySpan CSortedReportRecords::AppendFirstKey(const CDReportRecordBase& record)
{
    const size_t offset = m_keyTexts.size();
    if (record.AppendOrdinalText(m_keys[0].item, m_keyTexts))
        return {offset, m_keyTexts.size() - offset};
    const std::wstring* text = ::KeyText(record.GetItem(m_keys[0].item), m_keys[0]);
    if (!text)
        return {offset, kNoKey};
    m_keyTexts += *text;
    return {offset, text->size()};
}

void CSortedReportRecords::Merge(const std::vector<CDReportRecordBase*>& added,
                                 std::vector<CDReportRecordBase*>* previous,
                                 std::vector<size_t>& gaps)
{
    gaps.clear();
    gaps.reserve(added.size());
    if (m_keys.empty()) {
        // Without keys every added record goes after the ones shown.
        if (previous)
            *previous = m_records;
        gaps.assign(added.size(), m_records.size());
        m_records.insert(m_records.end(), added.begin(), added.end());
        return;
    }
    const std::vector<ReportSortKey> laterKeys(m_keys.begin() + 1, m_keys.end());
    // Whether the added record (with its first key's text) sorts before shown record i.
    auto before = [&](const CDReportRecordBase& record, KeySpan key, size_t i) {
        if (key.length == kNoKey || m_firstKeys[i].length == kNoKey)
            return ReportRecordLess(record, *m_records[i], m_keys);
        if (const int c = KeyText(key).compare(KeyText(m_firstKeys[i])))
            return m_keys[0].ascending ? c < 0 : c > 0;
        return ReportRecordLess(record, *m_records[i], laterKeys);
    };
    std::vector<CDReportRecordBase*> merged;
    std::vector<KeySpan> mergedKeys;
    merged.reserve(m_records.size() + added.size());
    mergedKeys.reserve(merged.capacity());
    const size_t count = m_records.size();
    auto keep = [&](size_t from, size_t to) {
        merged.insert(merged.end(), m_records.begin() + std::ptrdiff_t(from),
                      m_records.begin() + std::ptrdiff_t(to));
        mergedKeys.insert(mergedKeys.end(), m_firstKeys.begin() + std::ptrdiff_t(from),
                          m_firstKeys.begin() + std::ptrdiff_t(to));
    };
    size_t from = 0;
    for (CDReportRecordBase* record : added) {
        const KeySpan key = AppendFirstKey(*record);
        const size_t low =
            GallopToFirst(from, count, [&](size_t i) { return before(*record, key, i); });
        keep(from, low);
        merged.push_back(record);
        mergedKeys.push_back(key);
        gaps.push_back(low);
        from = low;
    }
    keep(from, count);
    if (previous)
        previous->swap(m_records);
    m_records.swap(merged);
    m_firstKeys.swap(mergedKeys);
}
