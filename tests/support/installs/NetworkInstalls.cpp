// A test or benchmark program made with the network has it installed as the
// framework's front, as the program's composition installs it.
#include "framework/services/NetworkFront.h"
#include "network/NetworkFrontLocal.h"

namespace {

const bool installed = (networkFront = &networkFrontLocal, true);

}
