// A test or benchmark program made with the game has the game object and its
// editing calls installed, as the program's composition installs them.
#include "framework/services/Game.h"
#include "framework/services/GameEdit.h"
#include "game/GameServicesLocal.h"

namespace {

const bool installed = (game = &gameService, gameEdit = &gameEditService, true);

}
