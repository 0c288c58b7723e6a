/*
 * Keeps one process-wide reader function and forwards link queries to it, giving an empty list
 * while none is set.
 */
#include "common/ShortcutLinkSource.h"

namespace {
ShortcutLinkSource s_source = nullptr;
}

void SetShortcutLinkSource(ShortcutLinkSource source)
{
    s_source = source;
}

std::vector<ShortcutLinkRow> ReadShortcutLinks(int cmdType)
{
    return s_source != nullptr ? s_source(cmdType) : std::vector<ShortcutLinkRow>{};
}
