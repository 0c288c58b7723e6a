#include "app/Version.h"

#include <cstdio>

int main()
{
    std::printf("DaxClient %s (%s)\n", DAX_VERSION_TEXT, DAX_RELEASE_DATE);
    return 0;
}
