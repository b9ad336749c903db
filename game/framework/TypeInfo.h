// The type-info tools that dump and compare the game's object state.
#ifndef VORN3_GAME_FRAMEWORK_TYPEINFO_H
#define VORN3_GAME_FRAMEWORK_TYPEINFO_H

#include "game/framework/TypeInfoTables.h"

class axFile;

// Walks the member variables of game objects through the type tables and
// turns each into a line "prefix scope::name postfix = "value"": printed,
// written to a file, written as a state line, compared with a state file,
// or overwritten with a byte pattern. Main thread only: the walks share one
// state.
class axTypeInfoTools {
public:
	static const classTypeInfo_t *FindClassInfo(const char *typeName);
	static const enumTypeInfo_t *FindEnumInfo(const char *typeName);
	// Whether the type is the super type or derives from it.
	static bool IsSubclassOf(const char *typeName, const char *superType);

	static void PrintType(const void *typePtr, const char *typeName);
	static void WriteTypeToFile(axFile *fp, const void *typePtr, const char *typeName);
	// Fills the bytes of each plain value (numbers, vectors, matrices,
	// bounds, enums) with the byte; containers, strings, pointers and
	// render handles are left alone and named.
	static void InitTypeVariables(const void *typePtr, const char *typeName, int value);

	// The state of every entity, in slot order, to a file under the save
	// path, and the running game compared with such a file; each difference
	// found (the first of an entity) is printed.
	static void WriteGameState(const char *fileName);
	static void CompareGameState(const char *fileName);
	// The entities compared with a file that differed, of the last comparison.
	static int NumStateDifferences();
};

// The console commands over the tools.
class axCmdArgs;
void Cmd_ListTypeInfo_f(const axCmdArgs &args);
void Cmd_WriteGameState_f(const axCmdArgs &args);
void Cmd_CompareGameState_f(const axCmdArgs &args);
void Cmd_TestSaveGame_f(const axCmdArgs &args);

#endif
