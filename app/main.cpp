/*
 * Starts the wxWidgets application from a hand-written main, so that the display check and
 * allocator tuning run before wxEntry creates the application object.
 */
#include "app/DaxClientApp.h"
#include "platform/MemoryAllocator.h"

#include <cstdio>
#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CDaxClientApp);

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "DaxClient needs a graphical display: neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set.\n");
        return 1;
    }
    TuneMemoryAllocator();
    return wxEntry(argc, argv);
}
