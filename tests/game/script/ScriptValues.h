// What the script tests read of a program and how they run its functions.
#ifndef VORN3_TESTS_GAME_SCRIPT_SCRIPTVALUES_H
#define VORN3_TESTS_GAME_SCRIPT_SCRIPTVALUES_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/script/Script_Program.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Exception.h"

// What tests read of a compiled program and how they run its functions.

inline float ScriptFloat(const axProgram &program, const char *name) {
	const axVarDef *def = program.GetDef(&type_float, name, &def_namespace);
	EXPECT_NE(def, nullptr) << name;
	float f = 0.0f;
	if (def) {
		std::memcpy(&f, def->value.floatPtr, sizeof(f));
	}
	return f;
}

inline std::string ScriptString(const axProgram &program, const char *name) {
	const axVarDef *def = program.GetDef(&type_string, name, &def_namespace);
	EXPECT_NE(def, nullptr) << name;
	return def ? def->value.stringPtr : "";
}

// A thread on the function, started at once.
inline axThread *StartScriptThread(const axProgram &program, const char *function) {
	const axScriptFunction *func = program.FindFunction(function);
	EXPECT_NE(func, nullptr) << function;
	axThread *thread = new axThread(func);
	thread->ExecuteNow();
	return thread;
}

// Runs the function in a thread; the engine error it ends in, or "".
inline std::string ScriptRunError(const axProgram &program, const char *function) {
	try {
		StartScriptThread(program, function);
	} catch (const axException &err) {
		return err.GetError();
	}
	return "";
}

#endif
