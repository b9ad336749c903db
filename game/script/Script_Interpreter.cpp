// axInterpreter's calls out of the statement loop: thread and object
// function entry, event and sys calls with their arguments, multi-frame
// events.
#include "game/script/Script_Interpreter.h"

#include <cstdarg>
#include <cstring>
#include <utility>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_ScriptObject.h"
#include "game/script/Script_Thread.h"

// Carries calls between script code and the engine over one byte stack, localstack, whose top is
// localstackUsed. Arguments are pushed before a call; CallEvent and CallSysEvent have MarshalArgs
// turn them into event words, run the event on an entity or on the thread, and then pop them.
// popParms holds the bytes still to be popped while an event runs, so that a script function
// entered from inside the event can pop them first. Failures go through Error, which does not
// return; the remaining methods report state for traces and debugging.
axInterpreter::axInterpreter() {
	std::memset(callStack, 0, sizeof(callStack));
	std::memset(localstack, 0, sizeof(localstack));
	Reset();
}

// Puts counters, pointers and flags back but leaves thread and the stack bytes alone; the
// constructor is what zeroes those bytes.
void axInterpreter::Reset() {
	callStackDepth = 0;
	localstackUsed = 0;
	localstackBase = 0;
	maxLocalstackUsed = 0;
	maxStackDepth = 0;
	popParms = 0;
	multiFrameEvent = nullptr;
	eventEntity = nullptr;
	currentFunction = nullptr;
	NextInstruction(0);
	threadDying = false;
	doneProcessing = true;
}

axEntity *axInterpreter::EntityOf(int32_t value) {
	// Script entity values are the slot plus one, so 5 means slot 4 and 0 means no entity. The
	// unsigned subtraction turns 0 into the largest value and negative numbers into very large
	// ones, so a single comparison rejects them all.
	const uint32_t slot = static_cast<uint32_t>(value) - 1u;
	return slot < static_cast<uint32_t>(MAX_GENTITIES) ? gameLocal.entities[slot] : nullptr;
}

axScriptObject *axInterpreter::ScriptObjectOf(int32_t value, const axTypeDef *declared) {
	axEntity *ent = EntityOf(value);
	if (!ent || !ent->scriptObject.data) {
		return nullptr;
	}
	// The type test applies only when an object type is declared; with null or another kind,
	// whatever object the entity has is returned.
	if (declared && declared->Kind() == ev_object && !ent->scriptObject.GetTypeDef()->Inherits(declared)) {
		return nullptr;
	}
	return &ent->scriptObject;
}

void axInterpreter::EnterObjectFunction(axEntity *self, const axScriptFunction *func, bool clearStack) {
	if (clearStack) {
		Reset();
	}
	// Arguments of an event still in progress are popped before self is pushed. Otherwise self
	// would lie on top of them and the later pop would remove the wrong bytes. Clearing popParms
	// tells CallEvent or CallSysEvent that the pop is done.
	if (popParms) {
		PopParms(popParms);
		popParms = 0;
	}
	if (!PushFits(TYPE_SIZE_REF)) {
		Error("Push: locals stack overflow\n");
	}
	// Same encoding that EntityOf reads: entity number plus one, 0 for none.
	const int32_t value = self ? self->entityNumber + 1 : 0;
	std::memcpy(&localstack[localstackUsed], &value, sizeof(value));
	localstackUsed += TYPE_SIZE_REF;
	if (localstackUsed > maxLocalstackUsed) {
		maxLocalstackUsed = localstackUsed;
	}
	// Passes false because any reset was done above; another one here would drop the self just
	// pushed.
	EnterFunction(func, false);
}

// Starts func on this interpreter with the topmost args bytes of the source's stack. If the source
// uses 40 bytes and args is 12, its bytes 28 to 39 become bytes 0 to 11 here. The source's stack
// is not popped.
void axInterpreter::ThreadCall(axInterpreter *source, const axScriptFunction *func, int args) {
	Reset();
	if (args < 0 || args > source->localstackUsed) {
		Error("locals stack underflow\n");
	}
	std::memcpy(localstack, &source->localstack[source->localstackUsed - args], static_cast<size_t>(args));
	localstackUsed = args;
	localstackBase = 0;
	maxLocalstackUsed = localstackUsed;
	EnterFunction(func, false);
	if (thread) {
		thread->SetThreadName(currentFunction->Name());
	}
}

// Converts the argsize bytes on top of the stack into one event word per format letter. pos is a
// byte offset into that block and begins at start, which skips the entity word for entity events,
// while parm counts from 0 in both cases, so parmSize does not list that word. If a reference and
// a float take 4 bytes and a vector 12, a float and a vector lie at 4 and 8 and end at 20.
bool axInterpreter::MarshalArgs(
	const axScriptFunction *func, const axEventDef *evdef, int start, int argsize, eventWord_t *data) {
	const char *format = evdef->GetArgFormat();
	int pos = start;
	int parm = 0;
	// Runs on while either bytes or format letters remain, so that too few or too many arguments
	// end in an error instead of being ignored.
	for (int j = 0; pos < argsize || (format && format[j]); j++) {
		if (j >= D_EVENT_MAXARGS || !format) {
			Error("Invalid arg format string for '%s' event.", evdef->GetName());
		}
		// Every argument lies wholly inside the pushed bytes.
		const int size = parm < func->parmSize.Num() ? func->parmSize[parm] : 0;
		if (pos + size > argsize || size <= 0) {
			Error("Invalid arg format string for '%s' event.", evdef->GetName());
		}
		uint8_t *value = &localstack[localstackUsed - argsize + pos];
		switch (format[j]) {
		case D_EVENT_FLOAT: {
			float f;
			std::memcpy(&f, value, sizeof(f));
			data[j] = EventWordFromFloat(f);
			break;
		}
		case D_EVENT_INTEGER: {
			// Numbers lie on the script stack as floats, so an integer argument is read as one and
			// then truncated.
			float f;
			std::memcpy(&f, value, sizeof(f));
			data[j] = axMath::TruncateToInt(f);
			break;
		}
		case D_EVENT_VECTOR:
		case D_EVENT_STRING:
			// The event gets an address inside localstack, not a copy. This is why the arguments
			// stay pushed until the event has been called.
			data[j] = reinterpret_cast<eventWord_t>(value);
			break;
		case D_EVENT_ENTITY:
		case D_EVENT_ENTITY_NULL: {
			int32_t v;
			std::memcpy(&v, value, sizeof(v));
			axEntity *ent = EntityOf(v);
			// D_EVENT_ENTITY demands an existing entity, while D_EVENT_ENTITY_NULL passes null on.
			// On failure the arguments are popped here, since popParms is not set yet and both
			// callers simply return.
			if (!ent && format[j] == D_EVENT_ENTITY) {
				Warning("Entity not found for event '%s'. Terminating thread.", evdef->GetName());
				threadDying = true;
				PopParms(argsize);
				return false;
			}
			data[j] = reinterpret_cast<eventWord_t>(ent);
			break;
		}
		case D_EVENT_TRACE:
			// Needs no break, because Error does not come back.
			Error("trace type not supported from script for '%s' event.", evdef->GetName());
		default:
			Error("Invalid arg format string for '%s' event.", evdef->GetName());
		}
		pos += size;
		parm++;
	}
	return true;
}

// Gives the script a defined result when the event could not run; without it the caller would read
// whatever the previous call left in the return definitions. Integers are stored as a float zero
// too, like other script numbers.
void axInterpreter::StoreReturnNeutral(char returnType) {
	axProgram &program = gameLocal.program;
	switch (returnType) {
	case D_EVENT_INTEGER:
	case D_EVENT_FLOAT: {
		const float zero = 0.0f;
		std::memcpy(program.returnDef->value.bytePtr, &zero, sizeof(zero));
		break;
	}
	case D_EVENT_STRING:
		program.returnStringDef->value.stringPtr[0] = '\0';
		break;
	case D_EVENT_VECTOR:
		std::memset(program.returnDef->value.bytePtr, 0, TYPE_SIZE_VECTOR);
		break;
	case D_EVENT_ENTITY:
	case D_EVENT_ENTITY_NULL:
		program.ReturnEntity(nullptr);
		break;
	default:
		break;
	}
}

void axInterpreter::CallEvent(const axScriptFunction *func, int argsize) {
	if (!func || !func->eventdef) {
		Error("NULL function");
	}
	// The first word of the block names the entity, so even a call without further arguments needs
	// TYPE_SIZE_REF bytes.
	if (argsize < TYPE_SIZE_REF || argsize > localstackUsed) {
		Error("locals stack underflow\n");
	}
	const axEventDef *evdef = func->eventdef;
	int32_t entityValue;
	std::memcpy(&entityValue, &localstack[localstackUsed - argsize], sizeof(entityValue));
	eventEntity = EntityOf(entityValue);

	if (eventEntity && eventEntity->RespondsTo(*evdef)) {
		eventWord_t data[D_EVENT_MAXARGS] = {};
		if (!MarshalArgs(func, evdef, TYPE_SIZE_REF, argsize, data)) {
			eventEntity = nullptr;
			return;
		}
		// Set only once marshalling has succeeded, and before the event runs, because the event
		// may enter a script function that uses it.
		popParms = argsize;
		eventEntity->ProcessEventArgPtr(evdef, data);
		if (!multiFrameEvent) {
			// Zero here means that EnterObjectFunction or similar code has already popped the
			// arguments during the event.
			if (popParms) {
				PopParms(popParms);
			}
			eventEntity = nullptr;
		} else {
			// The event is to be called again: arguments and eventEntity stay in place for the
			// repeat, and processing stops for now.
			doneProcessing = true;
		}
		popParms = 0;
		return;
	}
	// A null entity passes without a message; an entity that lacks the event is reported only in
	// developer mode. Both still yield a neutral result.
	if (eventEntity && developer.GetBool()) {
		Warning("Function '%s' not supported on entity '%s'", evdef->GetName(), eventEntity->GetName());
	}
	StoreReturnNeutral(evdef->GetReturnType());
	PopParms(argsize);
	eventEntity = nullptr;
}

void axInterpreter::CallSysEvent(const axScriptFunction *func, int argsize) {
	if (!func || !func->eventdef) {
		Error("NULL function");
	}
	if (argsize < 0 || argsize > localstackUsed) {
		Error("locals stack underflow\n");
	}
	const axEventDef *evdef = func->eventdef;
	eventWord_t data[D_EVENT_MAXARGS] = {};
	// Starts at offset 0, as a sys event has no entity word in front. It runs on thread, which
	// must be set.
	if (!MarshalArgs(func, evdef, 0, argsize, data)) {
		return;
	}
	popParms = argsize;
	thread->ProcessEventArgPtr(evdef, data);
	if (popParms) {
		PopParms(popParms);
	}
	popParms = 0;
}

// True on the first call, when the event should set itself up, and false when the same event is
// called again in a later pass. A different entity or event is an error.
bool axInterpreter::BeginMultiFrameEvent(axEntity *ent, const axEventDef *event) {
	if (eventEntity != ent) {
		Error("axInterpreter::BeginMultiFrameEvent called with wrong entity");
	}
	if (multiFrameEvent) {
		if (multiFrameEvent != event) {
			Error("axInterpreter::BeginMultiFrameEvent called with wrong event");
		}
		return false;
	}
	multiFrameEvent = event;
	return true;
}

void axInterpreter::EndMultiFrameEvent(axEntity *, const axEventDef *event) {
	if (multiFrameEvent != event) {
		Error("axInterpreter::EndMultiFrameEvent called with wrong event");
	}
	// Once this is null, CallEvent pops the arguments and releases the entity when the event
	// returns.
	multiFrameEvent = nullptr;
}

void axInterpreter::TraceCall(const axScriptFunction *func, bool clearStack) const {
	if (currentFunction) {
		gameLocal.Printf("%d: call '%s' from '%s'(line %d)%s\n", gameLocal.time, func->Name(), currentFunction->Name(),
			std::as_const(gameLocal.program).GetStatement(instructionPointer).linenumber, clearStack ? " clear stack" : "");
	} else {
		gameLocal.Printf("%d: call '%s'%s\n", gameLocal.time, func->Name(), clearStack ? " clear stack" : "");
	}
}

void axInterpreter::TraceReturn() const {
	const axProgram &program = gameLocal.program;
	gameLocal.Printf("%d: %s(%d): exit %s", gameLocal.time, CurrentFile(), CurrentLine(), currentFunction->Name());
	if (callStackDepth < 2) {
		gameLocal.Printf(" done\n");
	} else {
		const axScriptCallFrame &top = callStack[callStackDepth - 1];
		gameLocal.Printf(" return to %s(line %d)\n", top.f ? top.f->Name() : "NULL",
			top.s >= 0 && top.s < program.NumStatements() ? program.GetStatement(top.s).linenumber : 0);
	}
}

int axInterpreter::CurrentLine() const {
	if (instructionPointer < 0 || instructionPointer >= gameLocal.program.NumStatements()) {
		return 0;
	}
	return std::as_const(gameLocal.program).GetStatement(instructionPointer).linenumber;
}

const char *axInterpreter::CurrentFile() const {
	if (instructionPointer < 0 || instructionPointer >= gameLocal.program.NumStatements()) {
		return "";
	}
	const axProgram &program = gameLocal.program;
	return program.GetFilename(program.GetStatement(instructionPointer).file);
}

void axInterpreter::ErrorText(const char *text) const {
	// Must come first, since common->Error does not return. That is also why the call without a
	// position below needs no else.
	PrintStackTrace();
	const char *name = thread ? thread->GetThreadName() : "";
	const axProgram &program = gameLocal.program;
	if (instructionPointer >= 0 && instructionPointer < program.NumStatements()) {
		const axScriptStatement &line = program.GetStatement(instructionPointer);
		axLib::common->Error("%s(%d): Thread '%s': %s\n", program.GetFilename(line.file), line.linenumber, name, text);
	}
	axLib::common->Error("Thread '%s': %s\n", name, text);
	__builtin_unreachable();
}

void axInterpreter::Error(const char *fmt, ...) const {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	// The list is closed before ErrorText because control never comes back from it.
	va_end(args);
	ErrorText(text);
}

// Adds the same position and thread name as ErrorText, but prints no stack trace and returns, so
// the script goes on.
void axInterpreter::Warning(const char *fmt, ...) const {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	const char *name = thread ? thread->GetThreadName() : "";
	const axProgram &program = gameLocal.program;
	if (instructionPointer >= 0 && instructionPointer < program.NumStatements()) {
		const axScriptStatement &line = program.GetStatement(instructionPointer);
		axLib::common->Warning("%s(%d): Thread '%s': %s", program.GetFilename(line.file), line.linenumber, name, text);
	} else {
		axLib::common->Warning("Thread '%s' : %s", name, text);
	}
}

static void PrintFunction(const axScriptFunction *f) {
	if (f) {
		gameLocal.Printf("%12s : %s\n", gameLocal.program.GetFilename(f->filenum), f->Name());
	} else {
		gameLocal.Printf("<NO FUNCTION>\n");
	}
}

void axInterpreter::PrintStackTrace() const {
	if (!callStackDepth) {
		gameLocal.Printf("<NO STACK>\n");
		return;
	}
	PrintFunction(currentFunction);
	// callStack holds the callers, so the list goes from the running function outward to the
	// oldest frame.
	for (int i = callStackDepth - 1; i >= 0; i--) {
		PrintFunction(callStack[i].f);
	}
}

void axInterpreter::PrintInfo() const {
	gameLocal.Printf(" Stack depth: %d bytes, %d max\n", localstackUsed, maxLocalstackUsed);
	gameLocal.Printf("  Call depth: %d, %d max\n", callStackDepth, maxStackDepth);
	gameLocal.Printf("  Call Stack: ");
	if (!callStackDepth) {
		gameLocal.Printf("<NO STACK>\n");
		return;
	}
	PrintFunction(currentFunction);
	for (int i = callStackDepth - 1; i >= 0; i--) {
		// Lines further names up under the first one, which follows the 14-character label.
		gameLocal.Printf("              ");
		PrintFunction(callStack[i].f);
	}
}

// The text of an object's member field, the object named by the first word
// of a frame; false for a frame without one and for fields of other kinds.
static bool DescribeField(const axVarDef *field, const uint8_t *frame, axStr &out) {
	int32_t self;
	std::memcpy(&self, frame, sizeof(self));
	const axScriptObject *obj = axInterpreter::ScriptObjectOf(self, field->scope->Type());
	const axTypeDef *valueType = field->Type()->FieldType();
	const int offset = field->value.ptrOffset;
	// Both kinds handled below read a single word, so that word must lie wholly inside the
	// object's data. ScriptObjectOf has already made sure that the object inherits the type that
	// owns the field.
	if (!obj || offset < 0 || offset + TYPE_SIZE_REF > obj->GetTypeDef()->Size()) {
		return false;
	}
	const uint8_t *data = obj->data + offset;
	switch (valueType->Kind()) {
	case ev_float: {
		float f;
		std::memcpy(&f, data, sizeof(f));
		axStr::Format(out, "%g", static_cast<double>(f));
		return true;
	}
	case ev_boolean: {
		int32_t b;
		std::memcpy(&b, data, sizeof(b));
		axStr::Format(out, "%d", b);
		return true;
	}
	default:
		return false;
	}
}

bool axInterpreter::DescribeVariable(const char *name, axStr &out, int depth) const {
	// The function of that frame, and where its own frame begins.
	const axScriptFunction *func;
	int frameBase = localstackBase;
	// Depth -1 and callStackDepth both mean the running function; 0 up to callStackDepth - 1 pick
	// a saved frame.
	if (depth == -1 || depth == callStackDepth) {
		func = currentFunction;
	} else if (depth >= 0 && depth < callStackDepth) {
		func = callStack[depth].f;
		frameBase = callStack[depth].stackbase;
	} else {
		func = nullptr;
	}
	if (!func) {
		return false;
	}
	const axProgram &program = gameLocal.program;
	const axStr funcName(func->Name());
	const int sep = funcName.FindText("::");
	const axVarDef *scope = &def_namespace;
	const axVarDef *scopeObj = nullptr;
	axStr own = funcName;
	if (sep >= 0) {
		const axStr objName = funcName.Left(sep);
		// Skips the two colons: for "door::open" sep is 4 and the length 10, which leaves the last
		// 4 characters, "open".
		own = funcName.Right(funcName.Length() - sep - 2);
		scopeObj = program.GetDef(nullptr, objName.Text(), &def_namespace);
		if (!scopeObj) {
			return false;
		}
		scope = scopeObj;
	}
	const axVarDef *funcDef = program.GetDef(nullptr, own.Text(), scope);
	if (!funcDef) {
		return false;
	}
	// The function's own scope is searched first, then its object's, then the global one. The last
	// two are tried only for a function that belongs to an object.
	const axVarDef *d = program.GetDef(nullptr, name, funcDef);
	if (!d && scopeObj) {
		d = program.GetDef(nullptr, name, scopeObj);
		if (!d) {
			d = program.GetDef(nullptr, name, &def_namespace);
		}
	}
	if (!d) {
		return false;
	}
	if (d->Kind() == ev_field) {
		// A member of the function's object: the object is its first
		// parameter, at the start of the function's own frame.
		return scopeObj && frameBase >= 0 && frameBase + TYPE_SIZE_REF <= localstackUsed &&
			DescribeField(d, &localstack[frameBase], out);
	}
	// A stack variable is used only if its whole value fits in localstack. Otherwise data is null,
	// and the cases below print an empty string or zeros and still return true.
	const uint8_t *data = d->initialized == axVarDef::stackVariable
		? (localstackBase + d->value.stackOffset >= 0 &&
				  localstackBase + d->value.stackOffset + d->Type()->Size() <= LOCALSTACK_SIZE
				  ? &localstack[localstackBase + d->value.stackOffset]
				  : nullptr)
		: d->value.bytePtr;
	switch (d->Kind()) {
	case ev_string:
		if (data) {
			out = "\"";
			out += reinterpret_cast<const char *>(data);
			out += "\"";
		} else {
			out = "\"\"";
		}
		return true;
	case ev_float: {
		float f = 0.0f;
		if (data) {
			std::memcpy(&f, data, sizeof(f));
		}
		axStr::Format(out, "%g", static_cast<double>(f));
		return true;
	}
	case ev_vector: {
		float v[3] = {0.0f, 0.0f, 0.0f};
		if (data) {
			std::memcpy(v, data, sizeof(v));
		}
		axStr::Format(out, "%g,%g,%g", static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]));
		return true;
	}
	case ev_boolean: {
		int32_t b = 0;
		if (data) {
			std::memcpy(&b, data, sizeof(b));
		}
		axStr::Format(out, "%d", b);
		return true;
	}
	default:
		return false;
	}
}
