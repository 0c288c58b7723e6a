#include "common/JsonKeyIndex.h"

#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "common/TreeSearch.h"

#include <cstring>

namespace {

constexpr size_t kStackChars = 512;

bool IsBlankByte(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

uint64_t Load8(const char* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// Eight bytes at a time: the keys are short, and a byte-wise hash would cost
// a multiplication per byte on each of some four hundred lookups a trade.
uint32_t HashOf(const char* key, size_t length)
{
    constexpr uint64_t kFactor = 0x9E3779B97F4A7C15ull;
    uint64_t hash = length * kFactor;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        hash = ((hash ^ Load8(key + i)) * kFactor) ^ (hash >> 29);
    }
    // The last eight bytes again when there are so many (a fixed-size load,
    // where a copy of the remainder would be a call), else byte by byte.
    uint64_t tail = 0;
    if (length >= 8)
        tail = Load8(key + length - 8);
    else
        for (; i < length; ++i)
            tail = (tail << 8) | static_cast<unsigned char>(key[i]);
    hash = (hash ^ tail) * kFactor;
    hash ^= hash >> 32;
    return static_cast<uint32_t>(hash);
}

// memcmp without its call for the short keys compared on every hit.
bool SameBytes(const char* a, const char* b, size_t length)
{
    if (length < 8) {
        for (size_t i = 0; i < length; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    if (Load8(a) != Load8(b) || Load8(a + length - 8) != Load8(b + length - 8))
        return false;
    return length <= 16 || std::memcmp(a + 8, b + 8, length - 16) == 0;
}

} // namespace

JsonKeyIndex::JsonKeyIndex(const JsonItemRef& holder, int depth)
{
    // The shared walk, told that nothing matches, visits every item in the
    // order a lookup would.
    FindInTreePreorder(
        holder.Get(), false, depth, [](cJSON* item) { return item->child; },
        [](cJSON* item) { return item->next; },
        [this](cJSON* item) {
            if (item->string != nullptr)
                Insert(item->string, item);
            return false;
        });
}

size_t JsonKeyIndex::SlotOf(const char* key, size_t length, uint32_t hash) const
{
    const size_t mask = m_size - 1;
    size_t slot = hash & mask;
    while (m_slots[slot].item != nullptr &&
           (m_slots[slot].hash != hash || m_slots[slot].length != length ||
            !SameBytes(m_slots[slot].key, key, length)))
        slot = (slot + 1) & mask;
    return slot;
}

void JsonKeyIndex::Insert(const char* key, cJSON* item)
{
    const size_t length = std::strlen(key);
    const uint32_t hash = HashOf(key, length);
    Slot& slot = m_slots[SlotOf(key, length, hash)];
    if (slot.item != nullptr)
        return; // an earlier item of this key wins
    slot = {key, length, hash, item};
    if (++m_count * 2 <= m_size)
        return;
    // The old slots (inline, or the previous heap block now in previous) stay
    // alive until they are rehashed.
    std::vector<Slot> previous(m_size * 2);
    previous.swap(m_grown);
    const Slot* old = m_slots;
    const size_t oldSize = m_size;
    m_slots = m_grown.data();
    m_size = m_grown.size();
    for (size_t i = 0; i < oldSize; ++i)
        if (old[i].item != nullptr)
            m_slots[SlotOf(old[i].key, old[i].length, old[i].hash)] = old[i];
}

cJSON* JsonKeyIndex::Find(const char* key) const
{
    return key != nullptr ? Find(std::string_view(key)) : nullptr;
}

cJSON* JsonKeyIndex::Find(std::string_view key) const
{
    return m_slots[SlotOf(key.data(), key.size(), HashOf(key.data(), key.size()))].item;
}

std::wstring JsonKeyIndex::Text(const char* key) const
{
    return TextOf(Find(key));
}

std::wstring JsonKeyIndex::Text(std::string_view key) const
{
    return TextOf(Find(key));
}

std::wstring JsonKeyIndex::TextOf(const cJSON* item)
{
    if (item == nullptr || (item->type & 0xFF) != cJSON_String || item->valuestring == nullptr)
        return JsonItemToString(item);
    // Trimming the bytes first gives the same text (white space is ASCII in
    // UTF-8 and no replacement character is white space) with one conversion
    // instead of a conversion and a copy: the readers of whole trades ask for
    // some two hundred texts each.
    const char* first = item->valuestring;
    while (IsBlankByte(*first))
        ++first;
    const char* last = first + std::strlen(first);
    while (last > first && IsBlankByte(last[-1]))
        --last;
    // Most values are ASCII, whose bytes are their characters.
    unsigned char high = 0;
    for (const char* c = first; c < last; ++c)
        high |= static_cast<unsigned char>(*c);
    if (high < 0x80)
        return std::wstring(first, last);
    // Names, titles and addresses are converted on the stack, so the string
    // is allocated once at its size rather than at its byte count.
    const std::string_view bytes(first, static_cast<size_t>(last - first));
    wchar_t converted[kStackChars];
    if (bytes.size() > kStackChars)
        return Utf8ToWide(bytes);
    return std::wstring(converted, Utf8ToWideInto(bytes, converted));
}

std::string JsonKeyIndex::TextA(const char* key) const
{
    return JsonItemToStringA(Find(key));
}

std::string JsonKeyIndex::TextA(std::string_view key) const
{
    return JsonItemToStringA(Find(key));
}
