#pragma once

// The first item of every key in one walk of a cJSON subtree, for readers
// that look up dozens of members of the same object (a full trade has about
// ninety): each lookup then costs a hash probe instead of a walk. Finds
// exactly what JsonFindItem(holder, key, false, depth) finds. The index
// refers into the tree, which must outlive it; one thread.

#include "common/JsonItemRef.h"

#include <array>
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

    /// The first item of that key; null when the subtree has none.
    cJSON* Find(const char* key) const;
    /// Its value as JsonItemToString gives it; empty when missing.
    std::wstring Text(const char* key) const;
    /// Its value as JsonItemToStringA gives it; empty when missing.
    std::string TextA(const char* key) const;

private:
    struct Slot {
        std::string_view key;
        size_t hash = 0;
        cJSON* item = nullptr;
    };

    void Insert(std::string_view key, cJSON* item);
    size_t SlotOf(std::string_view key, size_t hash) const;

    static constexpr size_t kInlineSlots = 128;

    // Open addressing over a power of two of slots, at most half full: an
    // object of up to 64 keys needs no allocation.
    std::array<Slot, kInlineSlots> m_inline{};
    std::vector<Slot> m_grown;
    Slot* m_slots = m_inline.data();
    size_t m_size = kInlineSlots;
    size_t m_count = 0;
};
