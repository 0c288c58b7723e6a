#pragma once

// The first item of every key in one walk of a cJSON subtree, for readers
// that look up dozens of members of the same object (a full trade has about
// ninety): each lookup then costs a hash probe instead of a walk. Finds
// exactly what JsonFindItem(holder, key, false, depth) finds. The index
// refers into the tree, which must outlive it; one thread.

#include "common/JsonItemRef.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonKeyIndex {
public:
    /// Walks the held item and its descendants down to depth levels (not its
    /// siblings) in document order, keeping the first item of each key.
    JsonKeyIndex(const JsonItemRef& holder, int depth);
    JsonKeyIndex(const JsonKeyIndex&) = delete;
    JsonKeyIndex& operator=(const JsonKeyIndex&) = delete;

    /// The first item of that key; null when the subtree has none. The
    /// views spare readers with literal keys a strlen per lookup.
    cJSON* Find(const char* key) const;
    cJSON* Find(std::string_view key) const;
    /// Its value as JsonItemToString gives it; empty when missing.
    std::wstring Text(const char* key) const;
    std::wstring Text(std::string_view key) const;
    /// Its value as JsonItemToStringA gives it; empty when missing.
    std::string TextA(const char* key) const;
    std::string TextA(std::string_view key) const;

private:
    // Only item is set up front: a free slot is one without an item, and the
    // table is built afresh for every trade and sub-order.
    struct Slot {
        const char* key;
        size_t length;
        uint32_t hash;
        cJSON* item = nullptr;
    };

    void Insert(const char* key, cJSON* item);
    size_t SlotOf(const char* key, size_t length, uint32_t hash) const;
    static std::wstring TextOf(const cJSON* item);

    static constexpr size_t kInlineSlots = 128;

    // Open addressing over a power of two of slots, at most half full: an
    // object of up to 64 keys needs no allocation.
    std::array<Slot, kInlineSlots> m_inline;
    std::vector<Slot> m_grown;
    Slot* m_slots = m_inline.data();
    size_t m_size = kInlineSlots;
    size_t m_count = 0;
};
