#include "game/script/Script_Thread.h"

CLASS_DECLARATION(axClass, axThread)
END_CLASS
