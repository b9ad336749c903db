#include "game/Game.h"

#include "game/GameLocal.h"

axGame *game = &gameLocal;
