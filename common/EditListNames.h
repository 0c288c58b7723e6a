#pragma once

// Name rules of the edit list box: no two entries differing only in letter
// case, and new entries named apart from the existing ones.

#include <string>
#include <vector>

/// Whether an entry other than the one at selfIndex equals text without
/// regard to case.
bool EditListHasDuplicate(const std::vector<std::wstring>& entries, const std::wstring& text,
                          int selfIndex);

/// The default text for a new entry: "_1" appended as long as some entry
/// begins with the text (without regard to case). An empty text stays empty.
std::wstring MakeNewEditListText(const std::vector<std::wstring>& entries, std::wstring text);
