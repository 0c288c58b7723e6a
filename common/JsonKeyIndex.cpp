#include "common/JsonKeyIndex.h"

#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "common/TreeSearch.h"

namespace {

constexpr const char* kBlankBytes = " \t\n\v\f\r";

size_t HashOf(std::string_view key)
{
    size_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : key)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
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

size_t JsonKeyIndex::SlotOf(std::string_view key, size_t hash) const
{
    const size_t mask = m_size - 1;
    size_t slot = hash & mask;
    while (m_slots[slot].item != nullptr &&
           (m_slots[slot].hash != hash || m_slots[slot].key != key))
        slot = (slot + 1) & mask;
    return slot;
}

void JsonKeyIndex::Insert(std::string_view key, cJSON* item)
{
    const size_t hash = HashOf(key);
    Slot& slot = m_slots[SlotOf(key, hash)];
    if (slot.item != nullptr)
        return; // an earlier item of this key wins
    slot = {key, hash, item};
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
            m_slots[SlotOf(old[i].key, old[i].hash)] = old[i];
}

cJSON* JsonKeyIndex::Find(const char* key) const
{
    if (key == nullptr)
        return nullptr;
    const std::string_view name(key);
    return m_slots[SlotOf(name, HashOf(name))].item;
}

std::wstring JsonKeyIndex::Text(const char* key) const
{
    const cJSON* item = Find(key);
    if (item == nullptr || (item->type & 0xFF) != cJSON_String || item->valuestring == nullptr)
        return JsonItemToString(item);
    // Trimming the bytes first gives the same text (white space is ASCII in
    // UTF-8 and no replacement character is white space) with one conversion
    // instead of a conversion and a copy: the readers of whole trades ask for
    // some two hundred texts each.
    std::string_view text(item->valuestring);
    const size_t first = text.find_first_not_of(kBlankBytes);
    if (first == std::string_view::npos)
        return {};
    return Utf8ToWide(text.substr(first, text.find_last_not_of(kBlankBytes) - first + 1));
}

std::string JsonKeyIndex::TextA(const char* key) const
{
    return JsonItemToStringA(Find(key));
}
