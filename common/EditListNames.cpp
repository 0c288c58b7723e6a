/*
 * Compares a text with the entries by a plain scan, as a whole for duplicates and as a prefix for
 * new names.
 */
#include "common/EditListNames.h"

#include "common/StringHelpers.h"

bool EditListHasDuplicate(const std::vector<std::wstring>& entries, const std::wstring& text,
                          int selfIndex)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (int(i) != selfIndex && EqualsNoCase(entries[i], text))
            return true;
    return false;
}

std::wstring MakeNewEditListText(const std::vector<std::wstring>& entries, std::wstring text)
{
    if (text.empty())
        return text;
    auto taken = [&entries](const std::wstring& candidate) {
        for (const std::wstring& entry : entries)
            if (StartsWithNoCase(entry, candidate))
                return true;
        return false;
    };
    // With Item and Item_1 present, Item becomes Item_1_1. The loop ends at the latest once the
    // text outgrows the longest entry.
    while (taken(text))
        text += L"_1";
    return text;
}
