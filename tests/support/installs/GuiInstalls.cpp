// A host program made with the GUI library has its manager installed, as the
// program's composition installs it.
#include "framework/services/UserInterface.h"
#include "gui/UserInterfaceLocal.h"

namespace {

const bool installed = (uiManager = &uiManagerLocal, true);

}
