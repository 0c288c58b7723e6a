/*
 * Decides where database files live and what they are called: a root folder shared between threads
 * under one lock, a file name per kind, and a conversion of free text into a single path
 * component.
 */
#include "db/DatabaseFolders.h"

#include "common/FilePath.h"
#include "common/Folders.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex s_rootLock;
std::filesystem::path s_root;

constexpr size_t kMaxFolderNameLength = 64;
constexpr size_t kKeptPrefixLength = 40;

bool IsUnsafeCharacter(wchar_t c)
{
    return c < 0x20 || c == 0x7F || c == L'/' || c == L'\\';
}

// FNV-1a over the UTF-8 bytes: stable across runs and platforms.
uint64_t NameHash(std::wstring_view name)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : WideToUtf8A(name)) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::filesystem::path DatabaseRootFolder()
{
    std::lock_guard guard(s_rootLock);
    // An empty root means the module's directory, so setting an empty path restores that default.
    return s_root.empty() ? Utf8Path(GetModuleDirectory()) : s_root;
}

void SetDatabaseRootFolder(const std::filesystem::path& folder)
{
    std::lock_guard guard(s_rootLock);
    s_root = folder;
}

std::wstring DatabaseFileName(int kind)
{
    switch (kind) {
    case 1:
        return L"tborder2.db";
    case 2:
        return L"tbstock.db";
    case 3:
        return L"pddorder.db";
    case 7:
        return L"doudianorder.db";
    case 8:
        return L"alibabaorder.db";
    case 101:
        return L"velmora.db";
    case 102:
        return L"gift.db";
    case 999:
        return FormatNowStamp() + L".db";
    default:
        // An unknown kind has no file; the empty text tells the caller so.
        return {};
    }
}

std::wstring SafeFolderName(std::wstring_view name)
{
    bool safe =
        !name.empty() && name != L"." && name != L".." && name.size() <= kMaxFolderNameLength;
    for (wchar_t c : name)
        safe = safe && !IsUnsafeCharacter(c);
    if (safe)
        return std::wstring(name);

    std::wstring cleaned;
    for (wchar_t c : name.substr(0, kKeptPrefixLength))
        cleaned += IsUnsafeCharacter(c) || c == L'.' ? L'_' : c;
    wchar_t suffix[24];
    // The hash covers the whole original name, so "a/b" and "a\b", both cleaned to "a_b", still
    // get different folders. At most 40 kept characters plus "~" and 16 hex digits make 57, within
    // the limit of 64.
    std::swprintf(suffix, 24, L"~%016llx", static_cast<unsigned long long>(NameHash(name)));
    return cleaned + suffix;
}
