// An interpreter's stacks and frames saved with their numbers marked for
// byte order, and restored with every value held to the program.
#include <cstring>
#include <vector>

#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Interpreter.h"
#include "game/script/Script_Opcodes.h"
#include "game/script/Script_SaveOrder.h"
#include "game/script/Script_Thread.h"

namespace {

// The save holds a function as its place in the program's table, since a pointer means nothing in
// another run. A null function and one the table doesn't hold both give -1, which ReadFunction
// turns back into null.
int FunctionIndex(const axScriptFunction *func) {
	if (!func) {
		return -1;
	}
	axProgram &program = gameLocal.program;
	for (int i = 0; i < program.NumFunctions(); i++) {
		if (program.GetFunction(i) == func) {
			return i;
		}
	}
	return -1;
}

// Marks the parameters and locals of a function whose frame lies at base.
void MarkFrame(axScriptWordMap &map, const axScriptFunction *func, int base) {
	if (!func || !func->def) {
		return;
	}
	const axProgram &program = gameLocal.program;
	// No list of a function's variables is at hand, so the whole program's definitions are
	// searched for stack variables scoped to this function. Their offsets count from the start of
	// the frame, hence base is added. A variable of any object type is marked as an entity
	// reference, whatever its declared class.
	for (int i = 0; i < program.NumDefs(); i++) {
		const axVarDef *def = program.GetDefByNum(i);
		if (def->scope == func->def && def->initialized == axVarDef::stackVariable) {
			const axTypeDef *type = def->Type();
			map.Mark(base + def->value.stackOffset, type && type->Inherits(&type_object) ? &type_entity : type);
		}
	}
}

// Marks the arguments of a call that lie on top of the stack; an event call
// on an entity has the entity below them.
void MarkArguments(axScriptWordMap &map, const axScriptFunction *func, int top, bool onEntity) {
	if (!func || !func->type) {
		return;
	}
	int pos = top;
	// The last argument lies highest, so the walk goes from the last parameter down, stepping back
	// by each size before marking. With top at 40 and two parameters of 4 bytes each, the second
	// is marked at 36 and the first at 32.
	for (int i = func->type->NumParameters() - 1; i >= 0; i--) {
		const axTypeDef *type = func->type->GetParmType(i);
		pos -= type->Inherits(&type_object) ? TYPE_SIZE_REF : type->Size();
		map.Mark(pos, type->Inherits(&type_object) ? &type_entity : type);
	}
	if (onEntity) {
		// After the loop pos is the start of the first argument, so the entity's reference lies
		// directly beneath it.
		map.Mark(pos - TYPE_SIZE_REF, &type_entity);
	}
}

} // namespace

// The value stack as the target holds it: the numbers of every frame's
// parameters and locals, and of the arguments above the newest frame.
static void StackWordMap(axScriptWordMap &map, const axScriptCallFrame *callStack, int depth,
	const axScriptFunction *current, int base, int used, int ip) {
	// Entry 0 is left out of the marking. The running function has no entry of its own on the call
	// stack, so it comes in separately as current with its base.
	for (int d = 1; d < depth; d++) {
		MarkFrame(map, callStack[d].f, callStack[d].stackbase);
	}
	MarkFrame(map, current, base);
	const axProgram &program = gameLocal.program;
	// Bytes above the running frame's locals count as arguments only if the statement at ip has a
	// function as its first operand. The test on ip matters because -1 is a value Restore accepts,
	// and it must not index the statements.
	if (current && used > base + current->locals && ip >= 0 && ip < program.NumStatements()) {
		const axScriptStatement &st = program.GetStatement(ip);
		if (st.a && st.a->Kind() == ev_function) {
			MarkArguments(map, st.a->value.functionPtr, used, st.op == EVENTCALL);
		}
	}
}

// The order of the writes is the format: Restore reads the same values in the same order, so a
// change to one side needs the same change in the other.
void axInterpreter::Save(axSaveGame *savefile) const {
	savefile->WriteInt(callStackDepth);
	for (int i = 0; i < callStackDepth; i++) {
		savefile->WriteInt(callStack[i].s);
		savefile->WriteInt(FunctionIndex(callStack[i].f));
		savefile->WriteInt(callStack[i].stackbase);
	}
	savefile->WriteInt(maxStackDepth);
	savefile->WriteInt(localstackUsed);
	// The numbers are converted in a copy, because the interpreter goes on running with its own
	// stack after the save. Only the bytes in use are written.
	std::vector<uint8_t> stack(localstack, localstack + localstackUsed);
	axScriptWordMap map(localstackUsed);
	StackWordMap(map, callStack, callStackDepth, currentFunction, localstackBase, localstackUsed, instructionPointer);
	map.Convert(stack.data());
	savefile->Write(stack.data(), localstackUsed);
	savefile->WriteInt(localstackBase);
	savefile->WriteInt(maxLocalstackUsed);
	savefile->WriteInt(FunctionIndex(currentFunction));
	savefile->WriteInt(instructionPointer);
	savefile->WriteInt(popParms);
	savefile->WriteString(multiFrameEvent ? multiFrameEvent->GetName() : "");
	savefile->WriteObject(eventEntity);
	savefile->WriteObject(thread);
	savefile->WriteBool(doneProcessing);
	savefile->WriteBool(threadDying);
	savefile->WriteBool(terminateOnExit);
	savefile->WriteBool(debug);
}

// Values from the save are held to the program and the stack before any is used.
static void ReadBounded(axRestoreGame *savefile, int &value, int low, int high, const char *what) {
	savefile->ReadInt(value);
	if (value < low || value > high) {
		savefile->Error("script %s %d out of range %d to %d", what, value, low, high);
	}
}

static const axScriptFunction *ReadFunction(axRestoreGame *savefile) {
	int index;
	ReadBounded(savefile, index, -1, gameLocal.program.NumFunctions() - 1, "function");
	return index < 0 ? nullptr : gameLocal.program.GetFunction(index);
}

void axInterpreter::Restore(axRestoreGame *savefile) {
	const int numStatements = gameLocal.program.NumStatements();
	// The depth is checked before the loop, as it decides how many entries of the fixed call stack
	// are filled.
	ReadBounded(savefile, callStackDepth, 0, MAX_STACK_DEPTH, "call depth");
	for (int i = 0; i < callStackDepth; i++) {
		ReadBounded(savefile, callStack[i].s, 0, numStatements - 1, "statement");
		callStack[i].f = ReadFunction(savefile);
		// The stack's used size comes later in the save, so a frame can only be held to the full
		// stack here. The loop further down narrows it to the used part.
		ReadBounded(savefile, callStack[i].stackbase, 0, LOCALSTACK_SIZE, "frame");
	}
	ReadBounded(savefile, maxStackDepth, 0, MAX_STACK_DEPTH, "call depth");
	ReadBounded(savefile, localstackUsed, 0, LOCALSTACK_SIZE, "stack size");
	savefile->Read(localstack, localstackUsed);
	ReadBounded(savefile, localstackBase, 0, localstackUsed, "frame");
	ReadBounded(savefile, maxLocalstackUsed, 0, LOCALSTACK_SIZE, "stack size");
	currentFunction = ReadFunction(savefile);
	ReadBounded(savefile, instructionPointer, -1, numStatements - 1, "statement");
	ReadBounded(savefile, popParms, 0, localstackUsed, "argument size");
	for (int i = 0; i < callStackDepth; i++) {
		if (callStack[i].stackbase > localstackUsed) {
			savefile->Error("script frame %d out of range 0 to %d", callStack[i].stackbase, localstackUsed);
		}
	}
	// The whole frame must fit, not just its start: a base of 100 with 24 bytes of locals needs
	// 124 bytes, so a used size of 120 is refused.
	if (currentFunction && localstackBase + currentFunction->locals > localstackUsed) {
		savefile->Error("script frame %d out of range 0 to %d", localstackBase, localstackUsed);
	}
	// The map is built from the call stack, functions and instruction pointer, not from the
	// stack's bytes, so it comes out the same as in Save. It has to wait until all of those are
	// read and checked.
	axScriptWordMap map(localstackUsed);
	StackWordMap(map, callStack, callStackDepth, currentFunction, localstackBase, localstackUsed, instructionPointer);
	map.Convert(localstack);

	axStr eventName;
	savefile->ReadString(eventName);
	if (eventName.Length()) {
		multiFrameEvent = axEventDef::FindEvent(eventName.Text());
	}
	axClass *object = nullptr;
	savefile->ReadObject(object);
	// The static_cast below checks nothing at run time, so the object's class is tested first.
	// Null passes and stays null.
	if (object && !object->IsType(axEntity::Type)) {
		savefile->Error("script event entity is no entity");
	}
	eventEntity = static_cast<axEntity *>(object);
	object = nullptr;
	savefile->ReadObject(object);
	if (object && !object->IsType(axThread::Type)) {
		savefile->Error("script interpreter's thread is no thread");
	}
	thread = static_cast<axThread *>(object);
	savefile->ReadBool(doneProcessing);
	savefile->ReadBool(threadDying);
	savefile->ReadBool(terminateOnExit);
	savefile->ReadBool(debug);
}
