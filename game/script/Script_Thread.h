#ifndef VORN3_GAME_SCRIPT_SCRIPT_THREAD_H
#define VORN3_GAME_SCRIPT_SCRIPT_THREAD_H

#include "game/framework/Class.h"

// A script thread; network clients still queue events for it.
class axThread : public axClass {
	CLASS_PROTOTYPE(axThread);
};

#endif
