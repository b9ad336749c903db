#include <cstring>

#include "game/entities/Entity.h"
#include "game/GameLocal.h"
#include "game/script/Script_Interpreter.h"
#include "game/script/Script_Opcodes.h"
#include "game/script/Script_ScriptObject.h"
#include "game/script/Script_Thread.h"
#include "lib/math/Vector.h"

namespace {

// Values are read and written through copies: operands need not be aligned
// for the type they hold, and one storage may be seen as several types.
float LoadF(const uint8_t *p) {
	float f;
	std::memcpy(&f, p, sizeof(f));
	return f;
}
void StoreF(uint8_t *p, float f) { std::memcpy(p, &f, sizeof(f)); }
int32_t LoadI(const uint8_t *p) {
	int32_t i;
	std::memcpy(&i, p, sizeof(i));
	return i;
}
void StoreI(uint8_t *p, int32_t i) { std::memcpy(p, &i, sizeof(i)); }
axVec3 LoadV(const uint8_t *p) {
	axVec3 v;
	std::memcpy(&v.x, p, TYPE_SIZE_VECTOR);
	return v;
}
void StoreV(uint8_t *p, const axVec3 &v) { std::memcpy(p, &v.x, TYPE_SIZE_VECTOR); }
const char *LoadS(const uint8_t *p) { return reinterpret_cast<const char *>(p); }
char *AsS(uint8_t *p) { return reinterpret_cast<char *>(p); }

const float DIVIDE_BY_ZERO = 1e30f;

// The remainder with the dividend's sign; INT_MIN by -1 has no other answer than 0.
int32_t Remainder(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

const char *FloatToText(float f, char (&text)[32]) {
	const int32_t i = axMath::TruncateToInt(f);
	if (f == static_cast<float>(i)) {
		axStr::snPrintf(text, sizeof(text), "%d", i);
	} else {
		axStr::snPrintf(text, sizeof(text), "%f", static_cast<double>(f));
	}
	return text;
}

const char *BoolToText(int32_t b) { return b ? "true" : "false"; }

void SetText(uint8_t *dest, const char *left, const char *right) {
	axStr::Copynz(AsS(dest), left, MAX_STRING_LEN_SCRIPT);
	if (right) {
		axStr::Append(AsS(dest), MAX_STRING_LEN_SCRIPT, right);
	}
}

// References carry the entity value in their low 13 bits and the field's
// offset above them, so they fit 4 bytes on every host and resolve only
// while the object exists.
const int REF_ENTITY_BITS = 13;
const int REF_MAX_OFFSET = (1 << (32 - REF_ENTITY_BITS)) - 1;

} // namespace

// Calls and returns live beside the loop that makes them.
void axInterpreter::EnterFunction(const axScriptFunction *func, bool clearStack) {
	if (clearStack) {
		Reset();
	}
	if (popParms) {
		PopParms(popParms);
		popParms = 0;
	}
	if (callStackDepth >= MAX_STACK_DEPTH) {
		Error("call stack overflow");
	}
	axScriptCallFrame &frame = callStack[callStackDepth];
	frame.s = instructionPointer + 1;
	frame.f = currentFunction;
	frame.stackbase = localstackBase;
	callStackDepth++;
	if (callStackDepth > maxStackDepth) {
		maxStackDepth = callStackDepth;
	}
	if (!func) {
		Error("NULL function");
	}
	if (debug) {
		if (currentFunction) {
			gameLocal.Printf("%d: call '%s' from '%s'(line %d)%s\n", gameLocal.time, func->Name(),
				currentFunction->Name(), gameLocal.program.GetStatement(instructionPointer).linenumber,
				clearStack ? " clear stack" : "");
		} else {
			gameLocal.Printf("%d: call '%s'%s\n", gameLocal.time, func->Name(), clearStack ? " clear stack" : "");
		}
	}
	currentFunction = func;
	NextInstruction(func->firstStatement);

	const int c = func->locals - func->parmTotal;
	if (c < 0 || localstackUsed + c > LOCALSTACK_SIZE) {
		Error("EnterFuncton: locals stack overflow\n");
	}
	// Parameters the caller did not push would put the frame below the stack.
	if (localstackUsed + c - func->locals < 0) {
		Error("function '%s' entered without its parameters", func->Name());
	}
	std::memset(&localstack[localstackUsed], 0, static_cast<size_t>(c));
	localstackUsed += c;
	localstackBase = localstackUsed - func->locals;
	if (localstackUsed > maxLocalstackUsed) {
		maxLocalstackUsed = localstackUsed;
	}
}

void axInterpreter::LeaveFunction(const axVarDef *returnDef) {
	if (callStackDepth <= 0) {
		Error("prog stack underflow");
	}
	axProgram &program = gameLocal.program;
	if (returnDef) {
		const uint8_t *from = Storage(returnDef);
		switch (returnDef->Kind()) {
		case ev_string:
			axStr::Copynz(program.returnStringDef->value.stringPtr, reinterpret_cast<const char *>(from),
				MAX_STRING_LEN_SCRIPT);
			break;
		case ev_vector:
			std::memcpy(program.returnDef->value.bytePtr, from, TYPE_SIZE_VECTOR);
			break;
		default:
			std::memcpy(program.returnDef->value.bytePtr, from, TYPE_SIZE_REF);
			break;
		}
	}
	PopParms(currentFunction->locals);
	if (debug) {
		gameLocal.Printf("%d: %s(%d): exit %s", gameLocal.time, CurrentFile(), CurrentLine(), currentFunction->Name());
		if (callStackDepth < 2) {
			gameLocal.Printf(" done\n");
		} else {
			const axScriptCallFrame &top = callStack[callStackDepth - 1];
			gameLocal.Printf(" return to %s(line %d)\n", top.f ? top.f->Name() : "NULL",
				top.s >= 0 && top.s < program.NumStatements() ? program.GetStatement(top.s).linenumber : 0);
		}
	}
	callStackDepth--;
	const axScriptCallFrame &frame = callStack[callStackDepth];
	currentFunction = frame.f;
	localstackBase = frame.stackbase;
	NextInstruction(frame.s);
	if (!callStackDepth) {
		currentFunction = nullptr;
		doneProcessing = true;
		threadDying = true;
	}
}

bool axInterpreter::Execute() {
	if (threadDying || !currentFunction) {
		return true;
	}
	doneProcessing = false;
	if (multiFrameEvent) {
		NextInstruction(instructionPointer);
	}
	int runaway = RUNAWAY_LIMIT;
	axProgram &program = gameLocal.program;
	char text[32];
	// The function an object call or thread names on the object in a: null
	// when a names no object of its class or the arguments do not fit.
	auto objectFunction = [this](const axScriptStatement &st) -> const axScriptFunction * {
		const axScriptObject *obj = ScriptObjectOf(LoadI(Storage(st.a)), st.a->Type());
		const int index = st.b->value.virtualFunction;
		if (!obj || index < 0 || index >= obj->GetTypeDef()->FunctionCount()) {
			return nullptr;
		}
		const axScriptFunction *func = obj->GetTypeDef()->FunctionAt(index);
		return func->parmTotal == st.c->value.argSize ? func : nullptr;
	};
	// One loop with the dispatch inside it. The statement index is kept in a
	// local from one statement to the next: stores to script values may alias
	// the member, which would have to be read back after every one. The
	// member is written before each statement, for the calls, events and
	// errors that read it, and read back after the statements that call out
	// of the loop, which may set it.
	int ip = instructionPointer;
	while (!doneProcessing && !threadDying) {
		instructionPointer = ++ip;
		if (!--runaway) {
			Error("runaway loop error");
		}
		// One unsigned compare also catches a negative index.
		if (static_cast<unsigned>(ip) >= static_cast<unsigned>(program.NumStatements())) {
			Error("statement %d outside the program", ip);
		}
		const axScriptStatement &st = program.GetStatement(ip);
		switch (st.op) {
		case RETURN:
			LeaveFunction(st.a);
			ip = instructionPointer;
			break;
		case THREAD: {
			uint8_t *ret = program.returnDef->value.bytePtr;
			axThread *newThread = new axThread(this, st.a->value.functionPtr, st.b->value.argSize);
			// Its number is taken before it runs: the run may delete it.
			const int number = newThread->GetThreadNum();
			newThread->ExecuteNow();
			StoreF(ret, static_cast<float>(number));
			PopParms(st.b->value.argSize);
			ip = instructionPointer;
			break;
		}
		case OBJTHREAD: {
			uint8_t *ret = program.returnDef->value.bytePtr;
			if (const axScriptFunction *func = objectFunction(st)) {
				axThread *newThread = new axThread(this, EntityOf(LoadI(Storage(st.a))), func, func->parmTotal);
				const int number = newThread->GetThreadNum();
				newThread->ExecuteNow();
				StoreF(ret, static_cast<float>(number));
			} else {
				StoreF(ret, 0.0f);
			}
			PopParms(st.c->value.argSize);
			ip = instructionPointer;
			break;
		}
		case CALL:
			EnterFunction(st.a->value.functionPtr, false);
			ip = instructionPointer;
			break;
		case EVENTCALL:
			CallEvent(st.a->value.functionPtr, st.b->value.argSize);
			ip = instructionPointer;
			break;
		case OBJECTCALL: {
			uint8_t *ret = program.returnDef->value.bytePtr;
			if (const axScriptFunction *func = objectFunction(st)) {
				EnterFunction(func, false);
			} else {
				std::memset(ret, 0, TYPE_SIZE_VECTOR);
				program.returnStringDef->value.stringPtr[0] = '\0';
				PopParms(st.c->value.argSize);
			}
			ip = instructionPointer;
			break;
		}
		case SYSCALL:
			CallSysEvent(st.a->value.functionPtr, st.b->value.argSize);
			ip = instructionPointer;
			break;
		// A jump lands one before its target, as NextInstruction does.
		case IFNOT:
			if (!LoadI(Storage(st.a))) {
				ip += st.b->value.jumpOffset - 1;
			}
			break;
		case IF:
			if (LoadI(Storage(st.a))) {
				ip += st.b->value.jumpOffset - 1;
			}
			break;
		case GOTO:
			ip += st.a->value.jumpOffset - 1;
			break;

		case ADD_F:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) + LoadF(Storage(st.b)));
			break;
		case ADD_V:
			StoreV(Storage(st.c), LoadV(Storage(st.a)) + LoadV(Storage(st.b)));
			break;
		case ADD_S:
			SetText(Storage(st.c), LoadS(Storage(st.a)), LoadS(Storage(st.b)));
			break;
		case ADD_FS:
			SetText(Storage(st.c), FloatToText(LoadF(Storage(st.a)), text), LoadS(Storage(st.b)));
			break;
		case ADD_SF: {
			FloatToText(LoadF(Storage(st.b)), text);
			SetText(Storage(st.c), LoadS(Storage(st.a)), text);
			break;
		}
		case ADD_VS:
			SetText(Storage(st.c), LoadV(Storage(st.a)).ToString(), LoadS(Storage(st.b)));
			break;
		case ADD_SV: {
			const axStr right(LoadV(Storage(st.b)).ToString());
			SetText(Storage(st.c), LoadS(Storage(st.a)), right.Text());
			break;
		}
		case SUB_F:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) - LoadF(Storage(st.b)));
			break;
		case SUB_V:
			StoreV(Storage(st.c), LoadV(Storage(st.a)) - LoadV(Storage(st.b)));
			break;
		case MUL_F:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) * LoadF(Storage(st.b)));
			break;
		case MUL_V:
			StoreF(Storage(st.c), LoadV(Storage(st.a)) * LoadV(Storage(st.b)));
			break;
		case MUL_FV:
			StoreV(Storage(st.c), LoadV(Storage(st.b)) * LoadF(Storage(st.a)));
			break;
		case MUL_VF:
			StoreV(Storage(st.c), LoadV(Storage(st.a)) * LoadF(Storage(st.b)));
			break;
		case DIV: {
			const float b = LoadF(Storage(st.b));
			if (b == 0.0f) {
				Warning("Divide by zero");
				StoreF(Storage(st.c), DIVIDE_BY_ZERO);
			} else {
				StoreF(Storage(st.c), LoadF(Storage(st.a)) / b);
			}
			break;
		}
		case MOD_F: {
			const int32_t b = axMath::TruncateToInt(LoadF(Storage(st.b)));
			if (b == 0) {
				Warning("Divide by zero");
				StoreF(Storage(st.c), LoadF(Storage(st.a)));
			} else {
				StoreF(Storage(st.c), static_cast<float>(Remainder(axMath::TruncateToInt(LoadF(Storage(st.a))), b)));
			}
			break;
		}
		case BITAND:
			StoreF(Storage(st.c), static_cast<float>(axMath::TruncateToInt(LoadF(Storage(st.a))) &
									  axMath::TruncateToInt(LoadF(Storage(st.b)))));
			break;
		case BITOR:
			StoreF(Storage(st.c), static_cast<float>(axMath::TruncateToInt(LoadF(Storage(st.a))) |
									  axMath::TruncateToInt(LoadF(Storage(st.b)))));
			break;

		case GE:
			StoreF(Storage(st.c), !(LoadF(Storage(st.a)) < LoadF(Storage(st.b))) ? 1.0f : 0.0f);
			break;
		case LE:
			StoreF(Storage(st.c), !(LoadF(Storage(st.a)) > LoadF(Storage(st.b))) ? 1.0f : 0.0f);
			break;
		case GT:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) > LoadF(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case LT:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) < LoadF(Storage(st.b)) ? 1.0f : 0.0f);
			break;

		case AND: {
			const float a = LoadF(Storage(st.a));
			const float b = LoadF(Storage(st.b));
			StoreF(Storage(st.c), a == 0.0f ? a : (b == 0.0f ? b : 1.0f));
			break;
		}
		case AND_BOOLF: {
			const float b = LoadF(Storage(st.b));
			StoreF(Storage(st.c), !LoadI(Storage(st.a)) ? 0.0f : (b == 0.0f ? b : 1.0f));
			break;
		}
		case AND_FBOOL: {
			const float a = LoadF(Storage(st.a));
			StoreF(Storage(st.c), a == 0.0f ? a : (LoadI(Storage(st.b)) ? 1.0f : 0.0f));
			break;
		}
		case AND_BOOLBOOL:
			StoreF(Storage(st.c), LoadI(Storage(st.a)) && LoadI(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case OR:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) != 0.0f || LoadF(Storage(st.b)) != 0.0f ? 1.0f : 0.0f);
			break;
		case OR_BOOLF:
			StoreF(Storage(st.c), LoadI(Storage(st.a)) || LoadF(Storage(st.b)) != 0.0f ? 1.0f : 0.0f);
			break;
		case OR_FBOOL:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) != 0.0f || LoadI(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case OR_BOOLBOOL:
			StoreF(Storage(st.c), LoadI(Storage(st.a)) || LoadI(Storage(st.b)) ? 1.0f : 0.0f);
			break;

		case NOT_BOOL:
			StoreF(Storage(st.c), !LoadI(Storage(st.a)) ? 1.0f : 0.0f);
			break;
		case NOT_F:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) == 0.0f ? 1.0f : 0.0f);
			break;
		case NOT_V: {
			const axVec3 a = LoadV(Storage(st.a));
			StoreF(Storage(st.c), a.x == 0.0f && a.y == 0.0f && a.z == 0.0f ? 1.0f : 0.0f);
			break;
		}
		case NOT_S:
			StoreF(Storage(st.c), !LoadS(Storage(st.a))[0] ? 1.0f : 0.0f);
			break;
		case NOT_ENT:
			StoreF(Storage(st.c), EntityOf(LoadI(Storage(st.a))) ? 0.0f : 1.0f);
			break;
		case NEG_F:
			StoreF(Storage(st.c), -LoadF(Storage(st.a)));
			break;
		case NEG_V:
			StoreV(Storage(st.c), -LoadV(Storage(st.a)));
			break;
		case INT_F:
			StoreF(Storage(st.c), static_cast<float>(axMath::TruncateToInt(LoadF(Storage(st.a)))));
			break;
		case COMP_F:
			StoreF(Storage(st.c), static_cast<float>(~axMath::TruncateToInt(LoadF(Storage(st.a)))));
			break;

		case EQ_F:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) == LoadF(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case EQ_V:
			StoreF(Storage(st.c), LoadV(Storage(st.a)) == LoadV(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case EQ_S:
			StoreF(Storage(st.c), axStr::Compare(LoadS(Storage(st.a)), LoadS(Storage(st.b))) == 0 ? 1.0f : 0.0f);
			break;
		case EQ_E:
		case EQ_EO:
		case EQ_OE:
		case EQ_OO:
			StoreF(Storage(st.c), LoadI(Storage(st.a)) == LoadI(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case NE_F:
			StoreF(Storage(st.c), LoadF(Storage(st.a)) != LoadF(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case NE_V:
			StoreF(Storage(st.c), LoadV(Storage(st.a)) != LoadV(Storage(st.b)) ? 1.0f : 0.0f);
			break;
		case NE_S:
			StoreF(Storage(st.c), axStr::Compare(LoadS(Storage(st.a)), LoadS(Storage(st.b))) != 0 ? 1.0f : 0.0f);
			break;
		case NE_E:
		case NE_EO:
		case NE_OE:
		case NE_OO:
			StoreF(Storage(st.c), LoadI(Storage(st.a)) != LoadI(Storage(st.b)) ? 1.0f : 0.0f);
			break;

		case UADD_F: {
			uint8_t *b = Storage(st.b);
			StoreF(b, LoadF(b) + LoadF(Storage(st.a)));
			break;
		}
		case UADD_V: {
			uint8_t *b = Storage(st.b);
			StoreV(b, LoadV(b) + LoadV(Storage(st.a)));
			break;
		}
		case USUB_F: {
			uint8_t *b = Storage(st.b);
			StoreF(b, LoadF(b) - LoadF(Storage(st.a)));
			break;
		}
		case USUB_V: {
			uint8_t *b = Storage(st.b);
			StoreV(b, LoadV(b) - LoadV(Storage(st.a)));
			break;
		}
		case UMUL_F: {
			uint8_t *b = Storage(st.b);
			StoreF(b, LoadF(b) * LoadF(Storage(st.a)));
			break;
		}
		case UMUL_V: {
			uint8_t *b = Storage(st.b);
			StoreV(b, LoadV(b) * LoadF(Storage(st.a)));
			break;
		}
		case UDIV_F: {
			uint8_t *b = Storage(st.b);
			const float a = LoadF(Storage(st.a));
			if (a == 0.0f) {
				Warning("Divide by zero");
				StoreF(b, DIVIDE_BY_ZERO);
			} else {
				StoreF(b, LoadF(b) / a);
			}
			break;
		}
		case UDIV_V: {
			uint8_t *b = Storage(st.b);
			const float a = LoadF(Storage(st.a));
			if (a == 0.0f) {
				Warning("Divide by zero");
				StoreV(b, axVec3(DIVIDE_BY_ZERO, DIVIDE_BY_ZERO, DIVIDE_BY_ZERO));
			} else {
				StoreV(b, LoadV(b) * (1.0f / a));
			}
			break;
		}
		case UMOD_F: {
			uint8_t *b = Storage(st.b);
			const float a = LoadF(Storage(st.a));
			const int32_t divisor = axMath::TruncateToInt(a);
			if (divisor == 0) {
				Warning("Divide by zero");
				StoreF(b, a);
			} else {
				StoreF(b, static_cast<float>(Remainder(axMath::TruncateToInt(LoadF(b)), divisor)));
			}
			break;
		}
		case UOR_F: {
			uint8_t *b = Storage(st.b);
			StoreF(b, static_cast<float>(axMath::TruncateToInt(LoadF(b)) | axMath::TruncateToInt(LoadF(Storage(st.a)))));
			break;
		}
		case UAND_F: {
			uint8_t *b = Storage(st.b);
			StoreF(b, static_cast<float>(axMath::TruncateToInt(LoadF(b)) & axMath::TruncateToInt(LoadF(Storage(st.a)))));
			break;
		}
		case UINC_F: {
			uint8_t *a = Storage(st.a);
			StoreF(a, LoadF(a) + 1.0f);
			break;
		}
		case UINCP_F:
		case UDECP_F: {
			axScriptObject *obj = ScriptObjectOf(LoadI(Storage(st.a)), st.a->Type());
			const int offset = st.b->value.ptrOffset;
			if (obj && offset >= 0 && offset + TYPE_SIZE_FLOAT <= obj->GetTypeDef()->Size()) {
				uint8_t *p = obj->data + offset;
				StoreF(p, LoadF(p) + (st.op == UINCP_F ? 1.0f : -1.0f));
			}
			break;
		}
		case UDEC_F: {
			uint8_t *a = Storage(st.a);
			StoreF(a, LoadF(a) - 1.0f);
			break;
		}

		case STORE_F:
		case STORE_ENT:
		case STORE_BOOL:
		case STORE_OBJ:
		case STORE_OBJTOENT:
			std::memmove(Storage(st.b), Storage(st.a), TYPE_SIZE_REF);
			break;
		case STORE_V:
			std::memmove(Storage(st.b), Storage(st.a), TYPE_SIZE_VECTOR);
			break;
		case STORE_S: {
			uint8_t *b = Storage(st.b);
			const uint8_t *a = Storage(st.a);
			if (a != b) {
				axStr::Copynz(AsS(b), LoadS(a), MAX_STRING_LEN_SCRIPT);
			}
			break;
		}
		case STORE_OBJENT: {
			const int32_t value = LoadI(Storage(st.a));
			StoreI(Storage(st.b), ScriptObjectOf(value, st.b->Type()) ? value : 0);
			break;
		}
		case STORE_FTOS:
			SetText(Storage(st.b), FloatToText(LoadF(Storage(st.a)), text), nullptr);
			break;
		case STORE_VTOS:
			SetText(Storage(st.b), LoadV(Storage(st.a)).ToString(), nullptr);
			break;
		case STORE_BTOS:
			SetText(Storage(st.b), BoolToText(LoadI(Storage(st.a))), nullptr);
			break;
		case STORE_FTOBOOL:
			StoreI(Storage(st.b), LoadF(Storage(st.a)) != 0.0f ? 1 : 0);
			break;
		case STORE_BOOLTOF:
			StoreF(Storage(st.b), static_cast<float>(LoadI(Storage(st.a))));
			break;

		case STOREP_F:
		case STOREP_ENT:
		case STOREP_FLD:
		case STOREP_BOOL:
		case STOREP_OBJ:
		case STOREP_V:
		case STOREP_S:
		case STOREP_OBJENT:
		case STOREP_FTOS:
		case STOREP_BTOS:
		case STOREP_VTOS:
		case STOREP_FTOBOOL:
		case STOREP_BOOLTOF: {
			if (!st.b) {
				break;
			}
			const uint8_t *b = Storage(st.b);
			if (!b) {
				break;
			}
			const uint32_t ref = static_cast<uint32_t>(LoadI(b));
			axScriptObject *obj = ScriptObjectOf(static_cast<int32_t>(ref & ((1u << REF_ENTITY_BITS) - 1)), nullptr);
			const int offset = static_cast<int>(ref >> REF_ENTITY_BITS);
			int size = TYPE_SIZE_REF;
			if (st.op == STOREP_V) {
				size = TYPE_SIZE_VECTOR;
			} else if (st.op == STOREP_S || st.op == STOREP_FTOS || st.op == STOREP_BTOS || st.op == STOREP_VTOS) {
				size = TYPE_SIZE_STRING;
			}
			if (!obj || offset + size > obj->GetTypeDef()->Size()) {
				break;
			}
			uint8_t *p = obj->data + offset;
			const uint8_t *a = Storage(st.a);
			switch (st.op) {
			case STOREP_V:
				std::memmove(p, a, TYPE_SIZE_VECTOR);
				break;
			case STOREP_S:
				axStr::Copynz(AsS(p), LoadS(a), MAX_STRING_LEN_SCRIPT);
				break;
			case STOREP_OBJENT: {
				const int32_t value = LoadI(a);
				StoreI(p, st.c && ScriptObjectOf(value, st.c->Type()) ? value : 0);
				break;
			}
			case STOREP_FTOS:
				SetText(p, FloatToText(LoadF(a), text), nullptr);
				break;
			case STOREP_BTOS:
				SetText(p, BoolToText(LoadF(a) != 0.0f), nullptr);
				break;
			case STOREP_VTOS:
				SetText(p, LoadV(a).ToString(), nullptr);
				break;
			case STOREP_FTOBOOL:
				StoreI(p, LoadF(a) != 0.0f ? 1 : 0);
				break;
			case STOREP_BOOLTOF:
				StoreF(p, static_cast<float>(LoadI(a)));
				break;
			default:
				std::memmove(p, a, TYPE_SIZE_REF);
				break;
			}
			break;
		}

		case ADDRESS: {
			const int32_t value = LoadI(Storage(st.a));
			const axScriptObject *obj = ScriptObjectOf(value, st.a->Type());
			const int offset = st.b->value.ptrOffset;
			const bool fits = obj && obj->GetTypeDef()->Size() <= REF_MAX_OFFSET && offset >= 0 &&
				offset < obj->GetTypeDef()->Size();
			StoreI(Storage(st.c),
				fits ? static_cast<int32_t>(static_cast<uint32_t>(value) | (static_cast<uint32_t>(offset) << REF_ENTITY_BITS))
					 : 0);
			break;
		}
		case INDIRECT_F:
		case INDIRECT_E:
		case INDIRECT_BOOL:
		case INDIRECT_OBJ:
		case INDIRECT_V:
		case INDIRECT_S: {
			const axScriptObject *obj = ScriptObjectOf(LoadI(Storage(st.a)), st.a->Type());
			const int offset = st.b->value.ptrOffset;
			const int size = st.op == INDIRECT_V ? TYPE_SIZE_VECTOR : st.op == INDIRECT_S ? TYPE_SIZE_STRING : TYPE_SIZE_REF;
			uint8_t *c = Storage(st.c);
			if (!obj || offset < 0 || offset + size > obj->GetTypeDef()->Size()) {
				if (st.op == INDIRECT_S) {
					c[0] = '\0';
				} else {
					std::memset(c, 0, static_cast<size_t>(size));
				}
			} else if (st.op == INDIRECT_S) {
				axStr::Copynz(AsS(c), LoadS(obj->data + offset), MAX_STRING_LEN_SCRIPT);
			} else {
				std::memmove(c, obj->data + offset, static_cast<size_t>(size));
			}
			break;
		}

		case PUSH_F:
		case PUSH_ENT:
		case PUSH_OBJ:
		case PUSH_OBJENT:
		case PUSH_V:
		case PUSH_BTOF:
		case PUSH_FTOB: {
			const int size = st.op == PUSH_V ? TYPE_SIZE_VECTOR : TYPE_SIZE_REF;
			if (!PushFits(size)) {
				Error("Push: locals stack overflow\n");
			}
			uint8_t *top = &localstack[localstackUsed];
			const uint8_t *a = Storage(st.a);
			if (st.op == PUSH_BTOF) {
				StoreF(top, static_cast<float>(LoadI(a)));
			} else if (st.op == PUSH_FTOB) {
				StoreI(top, LoadF(a) != 0.0f ? 1 : 0);
			} else if (size == TYPE_SIZE_VECTOR) {
				std::memmove(top, a, TYPE_SIZE_VECTOR);
			} else {
				std::memmove(top, a, TYPE_SIZE_REF);
			}
			localstackUsed += size;
			if (localstackUsed > maxLocalstackUsed) {
				maxLocalstackUsed = localstackUsed;
			}
			break;
		}
		case PUSH_S:
		case PUSH_FTOS:
		case PUSH_VTOS:
		case PUSH_BTOS: {
			if (localstackUsed > LOCALSTACK_SIZE - MAX_STRING_LEN_SCRIPT) {
				Error("PushString: locals stack overflow\n");
			}
			uint8_t *top = &localstack[localstackUsed];
			const uint8_t *a = Storage(st.a);
			const char *value;
			axStr vectorText;
			switch (st.op) {
			case PUSH_FTOS:
				value = FloatToText(LoadF(a), text);
				break;
			case PUSH_VTOS:
				vectorText = LoadV(a).ToString();
				value = vectorText.Text();
				break;
			case PUSH_BTOS:
				value = BoolToText(LoadI(a));
				break;
			default:
				value = LoadS(a);
				break;
			}
			// At most 127 characters and the terminator; the rest of the slot
			// keeps what it held.
			const size_t length = strnlen(value, MAX_STRING_LEN_SCRIPT - 1);
			std::memmove(top, value, length);
			top[length] = '\0';
			localstackUsed += MAX_STRING_LEN_SCRIPT;
			if (localstackUsed > maxLocalstackUsed) {
				maxLocalstackUsed = localstackUsed;
			}
			break;
		}

		default:
			Error("Bad opcode %i", st.op);
		}
	}
	instructionPointer = ip;
	return threadDying;
}
