#include "game/Game.h"

axGame *game = nullptr;
