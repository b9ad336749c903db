// The network front's pointer, at the front without a network until a
// program made with the network installs its own.
#include "framework/services/NetworkFront.h"

namespace {

axNetworkFrontNone networkFrontNone;

}

axNetworkFront *networkFront = &networkFrontNone;
