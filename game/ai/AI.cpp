#include "game/ai/AI.h"

CLASS_DECLARATION(axActor, axAI)
END_CLASS
