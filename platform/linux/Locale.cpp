#include "platform/Locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

bool SelectUtf8CharacterType()
{
    if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}
