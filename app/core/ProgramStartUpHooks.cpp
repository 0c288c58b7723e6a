#include "app/core/StartUp.h"

// Each subsystem sets its hook here as its library joins the program.
StartUpHooks ProgramStartUpHooks()
{
    return StartUpHooks{};
}
