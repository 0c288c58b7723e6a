#include "common/EditListNames.h"

#include <cwctype>

namespace {

bool EqualNoCase(wchar_t a, wchar_t b)
{
    return std::towlower(a) == std::towlower(b);
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!EqualNoCase(text[i], prefix[i]))
            return false;
    return true;
}

} // namespace

bool EditListHasDuplicate(const std::vector<std::wstring>& entries, const std::wstring& text,
                          int selfIndex)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (int(i) != selfIndex && entries[i].size() == text.size() &&
            StartsWithNoCase(entries[i], text))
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
    while (taken(text))
        text += L"_1";
    return text;
}
