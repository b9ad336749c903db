// The one global game pointer, bound to the local game object.
#include "game/Game.h"

#include "game/GameLocal.h"

axGame *game = &gameLocal;
