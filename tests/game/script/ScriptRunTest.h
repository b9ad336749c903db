// The script run tests' fixture: compiling fixtures and running threads.
#ifndef VORN3_TESTS_GAME_SCRIPT_SCRIPTRUNTEST_H
#define VORN3_TESTS_GAME_SCRIPT_SCRIPTRUNTEST_H

#include <string>

#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/script/Script_Thread.h"
#include "tests/game/GameTest.h"
#include "tests/support/MemoryFileSystem.h"

// An entity whose events let scripts reach what only game code does: delete
// the running thread, span frames, answer a wait.
class axScriptTestEntity : public axEntity {
	CLASS_PROTOTYPE(axScriptTestEntity);

public:
	void Event_DeleteCurrentThread();
	void Event_Frames(float count);
	void Event_SetCallback();
	void Event_Value();
	void Event_Shrink();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int framesRun = 0;
	bool willCallBack = false;
};

// The game's program over a memory file system that holds the game's own
// definitions file; compiles fixtures, runs their functions in threads and
// drives the game clock and the event queue.
class axScriptRunTest : public axGameTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// Compiles the fixture as "test.script" with the test entity's events
	// declared; the game error it raises, "" when it compiles.
	std::string CompileError(const std::string &text);
	void Compile(const std::string &text);
	// A thread on the function, started at once.
	axThread *Start(const char *function);
	// Runs the function in a thread; the engine error it ends in, or "".
	std::string RunError(const char *function);
	// Advances the game clock to the time, servicing the event queue each frame.
	void RunUntil(int time);

	float Float(const char *name) const;
	std::string String(const char *name) const;
	void SetFloat(const char *name, float value);
	// The entity placed in the slot under the name, known to scripts as $name.
	axScriptTestEntity *Place(int slot, const char *name);
	// The file name warnings and errors name for the fixture.
	std::string File() const;

	axMemoryFileSystem fs;
	axProgram &program = gameLocal.program;
};

#endif
