// axWorldspawn: the level's gravity and stamina and the start of its
// script; removing it is a game error.
#include "game/entities/Worldspawn.h"

#include "framework/filesystem/FileSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"

CLASS_DECLARATION(axEntity, axWorldspawn)
	EVENT(EV_Remove, axWorldspawn::Event_Remove)
	EVENT(EV_SafeRemove, axWorldspawn::Event_Remove)
END_CLASS

axWorldspawn::~axWorldspawn() {
	// Another world may have registered itself since, and its pointer has to stay.
	if (gameLocal.world == this) {
		gameLocal.world = nullptr;
	}
}

void axWorldspawn::Spawn() {
	gameLocal.world = this;
	g_gravity.SetFloat(spawnArgs.GetFloat("gravity", "1066"));
	// Without the key pm_stamina keeps the value it already has.
	if (spawnArgs.GetBool("no_stamina")) {
		pm_stamina.SetFloat(0.0f);
	}

	axStr scriptName = gameLocal.GetMapName();
	scriptName.SetFileExtension(".script");
	// No buffer is passed, so only the returned length matters: a missing or empty script is not
	// compiled.
	if (axLib::fileSystem->ReadFile(scriptName.Text(), nullptr, nullptr) > 0) {
		gameLocal.program.CompileFile(scriptName.Text());
		if (const axScriptFunction *func = gameLocal.program.FindFunction("main")) {
			(new axThread(func))->DelayedStart(0);
		}
	}
	// Every key starting with "call" counts, so "call" and "call_2" each start a thread. This runs
	// after the compile so that the level's own functions can be found. Unlike a missing "main", a
	// missing function here is an error.
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("call"); kv; kv = spawnArgs.MatchPrefix("call", kv)) {
		const axScriptFunction *func = gameLocal.program.FindFunction(kv->GetValue().Text());
		if (!func) {
			gameLocal.Error("Function '%s' not found in script for '%s' key on worldspawn", kv->GetValue().Text(),
				kv->GetKey().Text());
		}
		(new axThread(func))->DelayedStart(0);
	}
}

void axWorldspawn::Restore(axRestoreGame *) {
	// The settings come from the spawn arguments again, as in Spawn, but no script thread is
	// started here.
	g_gravity.SetFloat(spawnArgs.GetFloat("gravity", "1066"));
	if (spawnArgs.GetBool("no_stamina")) {
		pm_stamina.SetFloat(0.0f);
	}
}

void axWorldspawn::Event_Remove() {
	gameLocal.Error("Tried to remove world");
}
