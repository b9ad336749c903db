// A program of the self-contained build made with the GUI library has the
// manager that loads no GUI installed.
#include "framework/services/UserInterface.h"
#include "gui/UserInterfaceNone.h"

namespace {

const bool installed = (uiManager = &uiManagerNone, true);

}
