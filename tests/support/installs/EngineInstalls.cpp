// A test program that runs the engine as the program does is composed as the
// program is.
#include "engine/Composition.h"

namespace {

const bool installed = (Engine_Compose(), true);

}
