// The engine hooks' pointer and their form without the program.
#include "framework/EngineHooks.h"

namespace {

class axEngineHooksNone : public axEngineHooks {
public:
	void AddToolCommands() override {}
	void ShutdownTools() override {}
	void EnterGameModule() override {}
};

axEngineHooksNone engineHooksNone;

}

axEngineHooks *engineHooks = &engineHooksNone;
