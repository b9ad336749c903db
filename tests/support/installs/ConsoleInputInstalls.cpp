// A host program made with the framework over the platform has its console
// and user-command generator installed, as the program's composition
// installs them.
#include "framework/ConsoleLocal.h"
#include "framework/UsercmdGenLocal.h"

namespace {

const bool installed = (console = &consoleLocal, usercmdGen = &usercmdGenLocal, true);

}
