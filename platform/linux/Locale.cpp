#include "platform/Locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale>
#include <stdexcept>
#include <string>

namespace {

// Wide file streams and the C++ text facets convert by the global locale's
// character type; its numbers and collation stay classic, so no text the
// program writes or compares depends on the seller's environment.
void SelectCppUtf8CharacterType(const char* name)
{
    // std::locale::global also sets every C category from the locale's
    // name: the C library keeps what it had.
    const std::string cCategories = std::setlocale(LC_ALL, nullptr);
    try {
        std::locale::global(std::locale(std::locale::classic(), name, std::locale::ctype));
    } catch (const std::runtime_error&) {
    }
    std::setlocale(LC_ALL, cCategories.c_str());
}

} // namespace

bool SelectUtf8CharacterType()
{
    const char* name = std::setlocale(LC_CTYPE, "");
    if (!name || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        name = std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!name)
        return false;
    SelectCppUtf8CharacterType(std::string(name).c_str());
    return true;
}
