// axInterpreter, the statement runner of one script thread.
#ifndef VORN3_GAME_SCRIPT_SCRIPT_INTERPRETER_H
#define VORN3_GAME_SCRIPT_SCRIPT_INTERPRETER_H

#include <cstdint>

#include "game/framework/EventArgs.h"
#include "game/script/Script_Program.h"
#include "lib/core/Str.h"

class axEntity;
class axEventDef;
class axThread;
class axScriptObject;
class axSaveGame;
class axRestoreGame;

const int MAX_STACK_DEPTH = 64;
const int LOCALSTACK_SIZE = 12288;
// Statements one Execute may run before the script is taken for a runaway.
const int RUNAWAY_LIMIT = 5000000;

struct axScriptCallFrame {
	int32_t s;
	const axScriptFunction *f;
	int32_t stackbase;
};

// Runs the statements of the one program for one thread: a value stack of
// parameters and locals, a call stack of frames, and the script events a
// statement calls on entities or on the thread.
class axInterpreter {
public:
	axInterpreter();

	void Reset();
	void EnterFunction(const axScriptFunction *func, bool clearStack);
	void EnterObjectFunction(axEntity *self, const axScriptFunction *func, bool clearStack);
	void ThreadCall(axInterpreter *source, const axScriptFunction *func, int args);
	void LeaveFunction(const axVarDef *returnDef);
	void CallEvent(const axScriptFunction *func, int argsize);
	void CallSysEvent(const axScriptFunction *func, int argsize);

	bool BeginMultiFrameEvent(axEntity *ent, const axEventDef *event);
	void EndMultiFrameEvent(axEntity *ent, const axEventDef *event);
	bool MultiFrameEventInProgress() const { return multiFrameEvent != nullptr; }

	// Runs statements until the thread waits or ends; true when it is dying
	// or has no function.
	bool Execute();

	[[noreturn]] void Error(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	void Warning(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	void PrintStackTrace() const;
	void PrintInfo() const;

	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	int CurrentLine() const;
	const char *CurrentFile() const;
	bool DescribeVariable(const char *name, axStr &out, int depth) const;

	int GetCallstackDepth() const { return callStackDepth; }
	const axScriptFunction *GetCurrentFunction() const { return currentFunction; }
	axThread *GetThread() const { return thread; }
	void SetThread(axThread *owner) { thread = owner; }
	int StackUsed() const { return localstackUsed; }
	int StatementIndex() const { return instructionPointer; }
	const uint8_t *StackBytes() const { return localstack; }

	// The script object an object value names when its class is the declared
	// one or derives from it (no declared class: any); null otherwise.
	static axScriptObject *ScriptObjectOf(int32_t value, const axTypeDef *declared);
	// The entity an entity value names; null for 0 or a value past the slots.
	static axEntity *EntityOf(int32_t value);

	bool doneProcessing = true;
	bool threadDying = false;
	bool terminateOnExit = true;
	bool debug = false;

private:
	void PopParms(int numParms) {
		if (numParms > localstackUsed) {
			Error("locals stack underflow\n");
		}
		localstackUsed -= numParms;
	}
	void NextInstruction(int position) { instructionPointer = position - 1; }
	// EnterFunction and LeaveFunction, inline in the statement loop.
	inline void Call(const axScriptFunction *func, bool clearStack);
	inline void Return(const axVarDef *returnDef);
	// Where an operand's value lives: in this thread's current frame, or at
	// the global address its definition holds. Inline: every operand of
	// every statement comes through here.
	uint8_t *Storage(const axVarDef *def) {
		return def->initialized == axVarDef::stackVariable ? &localstack[localstackBase + def->value.stackOffset]
														  : def->value.bytePtr;
	}
	// Marshals event arguments from pos on into words; false when an 'e'
	// argument named no entity and the thread was ended.
	bool MarshalArgs(const axScriptFunction *func, const axEventDef *evdef, int start, int argsize, eventWord_t *data);
	[[noreturn]] void ErrorText(const char *text) const;
	// The lines of the debug trace, kept out of the calls and returns.
	void TraceCall(const axScriptFunction *func, bool clearStack) const;
	void TraceReturn() const;
	void StoreReturnNeutral(char returnType);
	bool PushFits(int bytes) const { return localstackUsed + bytes <= LOCALSTACK_SIZE; }

	axScriptCallFrame callStack[MAX_STACK_DEPTH];
	int callStackDepth = 0;
	int maxStackDepth = 0;
	alignas(8) uint8_t localstack[LOCALSTACK_SIZE];
	int localstackUsed = 0;
	int localstackBase = 0;
	int maxLocalstackUsed = 0;
	const axScriptFunction *currentFunction = nullptr;
	int instructionPointer = -1;
	int popParms = 0;
	const axEventDef *multiFrameEvent = nullptr;
	axEntity *eventEntity = nullptr;
	axThread *thread = nullptr;
};

#endif
