// axEngineHooks, what the common object asks of the program above the
// framework beyond the services' own interfaces: the tools, and the hand-over
// of the services to the game module.
#ifndef VORN3_FRAMEWORK_ENGINEHOOKS_H
#define VORN3_FRAMEWORK_ENGINEHOOKS_H

// The program's start-up installs its own; without it (the framework's own
// programs and tests) there are no tools, and a game linked in runs on the
// pointer its composition installed.
class axEngineHooks {
public:
	virtual ~axEngineHooks() = default;

	// The tools' console commands, after the common object's own.
	virtual void AddToolCommands() = 0;
	virtual void ShutdownTools() = 0;
	// Before the game starts: the game module takes every service and gives
	// its game object to the game pointer.
	virtual void EnterGameModule() = 0;
};

extern axEngineHooks *engineHooks;

#endif
