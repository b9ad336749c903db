// The interpreter's statement loop: each opcode's work on unaligned
// operands, references into objects, and function entry and return.
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/script/Script_Interpreter.h"
#include "game/script/Script_Opcodes.h"
#include "game/script/Script_ScriptObject.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Swap.h"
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

static_assert(NUM_OPCODES < UNRESOLVED_CODE, "a statement not taken yet has an opcode of its own");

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

// The length of a text as a string value keeps it: at most 127 characters.
size_t TextLength(const char *text) { return strnlen(text, MAX_STRING_LEN_SCRIPT - 1); }

// Whether a text starting at text may share bytes with the string value at dest.
bool MayOverlap(const uint8_t *dest, const char *text) {
	const uintptr_t d = reinterpret_cast<uintptr_t>(dest);
	const uintptr_t t = reinterpret_cast<uintptr_t>(text);
	return t - (d - (MAX_STRING_LEN_SCRIPT - 1)) < 2 * MAX_STRING_LEN_SCRIPT - 1;
}

// A string value is the left text and then the right one, at most 127
// characters in all, zeros after them to the value's end: what the bounded
// copy and append leave. The value is put together in a cleared buffer and
// written whole, so each source is scanned once and the zeros are a few
// wide stores rather than a byte at a time. A source sharing bytes with the
// value (other than the value itself as the left text) takes the copy and
// append, which read it as they go.
void SetText(uint8_t *dest, const char *left, const char *right) {
	if ((left != AsS(dest) && MayOverlap(dest, left)) || (right && MayOverlap(dest, right))) {
		axStr::Copynz(AsS(dest), left, MAX_STRING_LEN_SCRIPT);
		if (right) {
			axStr::Append(AsS(dest), MAX_STRING_LEN_SCRIPT, right);
		}
		return;
	}
	char value[MAX_STRING_LEN_SCRIPT] = {};
	const size_t leftLength = TextLength(left);
	std::memcpy(value, left, leftLength);
	if (right) {
		std::memcpy(value + leftLength, right, strnlen(right, MAX_STRING_LEN_SCRIPT - 1 - leftLength));
	}
	std::memcpy(dest, value, sizeof(value));
}

// The length of the text a string value holds, at most 127: the value's
// MAX_STRING_LEN_SCRIPT bytes are all readable, so it is read whole without
// looking for the end of memory. Where the host compares sixteen bytes at
// once no length picks a path: the lengths of the values a loop builds
// change from one round to the next, and a branch on them is a guess.
#if defined(__SSE2__)
size_t ValueLength(const uint8_t *value) {
	static_assert(MAX_STRING_LEN_SCRIPT == 128, "two masks of 64 bytes cover a string value");
	uint64_t zeros[2] = {};
	for (int chunk = 0; chunk < 8; chunk++) {
		const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(value + 16 * chunk));
		const uint64_t mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
		zeros[chunk / 4] |= mask << (16 * (chunk % 4));
	}
	// The last byte ends the text whatever it holds: at most 127 characters.
	zeros[1] |= 1ull << 63;
	const size_t first = static_cast<size_t>(__builtin_ctzll(zeros[0] | 1ull << 63));
	const size_t second = 64 + static_cast<size_t>(__builtin_ctzll(zeros[1]));
	return zeros[0] ? first : second;
}
#else
size_t ValueLength(const uint8_t *value) {
	const uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
	for (size_t at = 0; at < MAX_STRING_LEN_SCRIPT; at += sizeof(uint64_t)) {
		uint64_t word;
		std::memcpy(&word, value + at, sizeof(word));
		// The high bit of each zero byte: no carry crosses into the next byte.
		const uint64_t zeros = ~(((word & low7) + low7) | word | low7);
		if (zeros) {
#if VORN3_BIG_ENDIAN
			const size_t length = at + static_cast<size_t>(__builtin_clzll(zeros) >> 3);
#else
			const size_t length = at + static_cast<size_t>(__builtin_ctzll(zeros) >> 3);
#endif
			return length < MAX_STRING_LEN_SCRIPT - 1 ? length : MAX_STRING_LEN_SCRIPT - 1;
		}
	}
	return MAX_STRING_LEN_SCRIPT - 1;
}
#endif

// The first length bytes of the string value at src into the value at dest
// (which may be src) and zeros after them, a chunk at a time through a mask:
// no length picks a path and nothing is read back from a store just made.
void KeepBytes(uint8_t *dest, const uint8_t *src, size_t length) {
	typedef int8_t chunk_t __attribute__((vector_size(16)));
	const chunk_t index = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
	for (size_t at = 0; at < MAX_STRING_LEN_SCRIPT; at += sizeof(chunk_t)) {
		// Within -112 to 127: the length and the chunk's place both lie in the value.
		const chunk_t kept = chunk_t{} + static_cast<int8_t>(static_cast<int>(length) - static_cast<int>(at));
		chunk_t bytes;
		std::memcpy(&bytes, src + at, sizeof(bytes));
		bytes &= index < kept;
		std::memcpy(dest + at, &bytes, sizeof(bytes));
	}
}

// SetText of two string values (right may be null), whose bytes are all
// readable.
void JoinValues(uint8_t *dest, const uint8_t *left, const uint8_t *right) {
	if ((left != dest && MayOverlap(dest, LoadS(left))) || (right && MayOverlap(dest, LoadS(right)))) {
		SetText(dest, LoadS(left), right ? LoadS(right) : nullptr);
		return;
	}
	const size_t leftLength = ValueLength(left);
	KeepBytes(dest, left, leftLength);
	if (right) {
		const size_t room = MAX_STRING_LEN_SCRIPT - 1 - leftLength;
		const size_t rightLength = ValueLength(right);
		std::memcpy(dest + leftLength, right, rightLength < room ? rightLength : room);
	}
}

// References carry the entity value in their low 13 bits and the field's
// offset above them, so they fit 4 bytes on every host and resolve only
// while the object exists.
const int REF_ENTITY_BITS = 13;
const int REF_MAX_OFFSET = (1 << (32 - REF_ENTITY_BITS)) - 1;

} // namespace

// Calls and returns live beside the loop that makes them, inline in it.
inline void axInterpreter::Call(const axScriptFunction *func, bool clearStack) {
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
		TraceCall(func, clearStack);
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

inline void axInterpreter::Return(const axVarDef *returnDef) {
	if (callStackDepth <= 0) {
		Error("prog stack underflow");
	}
	const axProgram &program = gameLocal.program;
	if (returnDef) {
		const uint8_t *from = Storage(returnDef);
		switch (returnDef->Kind()) {
		case ev_string:
			SetText(reinterpret_cast<uint8_t *>(program.returnStringDef->value.stringPtr), LoadS(from), nullptr);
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
		TraceReturn();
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

void axInterpreter::EnterFunction(const axScriptFunction *func, bool clearStack) { Call(func, clearStack); }

void axInterpreter::LeaveFunction(const axVarDef *returnDef) { Return(returnDef); }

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
	// The statements run as the program's Code gives them: each operand is a
	// frame offset or a global address taken once from its definition. The
	// statement index, the statement count and the frame are kept in locals
	// from one statement to the next: stores to script values may alias the
	// members, which would have to be read back after every one. The index
	// member is written before each statement, for the calls, events and
	// errors that read it; all three are read back after the statements that
	// call out of the loop, the only ones that change them or the flags that
	// stop the loop.
	const axScriptStatement *const statements = &std::as_const(program).GetStatement(0);
	const axScriptCode *const codes = program.Code();
	int ip = instructionPointer;
	int count = program.NumStatements();
	uintptr_t frame = reinterpret_cast<uintptr_t>(&localstack[localstackBase]);
	auto resume = [&]() {
		ip = instructionPointer;
		count = program.NumStatements();
		frame = reinterpret_cast<uintptr_t>(&localstack[localstackBase]);
		return doneProcessing || threadDying;
	};
	const axScriptStatement *st;
	const axScriptCode *run;
	// Where operand k's value lives: a frame offset or a global address.
	auto at = [&](int k) {
		return reinterpret_cast<uint8_t *>(run->operand[k] + (frame & (0 - static_cast<uintptr_t>(run->inFrame[k]))));
	};
	auto A = [&]() { return at(0); };
	auto B = [&]() { return at(1); };
	auto C = [&]() { return at(2); };
	auto jump = [&](int k) { return static_cast<int>(static_cast<intptr_t>(run->operand[k])); };
	// A string pushed as a slot of MAX_STRING_LEN_SCRIPT bytes: its length
	// (at most 127) characters and the terminator; the rest of the slot
	// keeps what it held.
	auto pushText = [this](const char *value, size_t length) {
		if (localstackUsed > LOCALSTACK_SIZE - MAX_STRING_LEN_SCRIPT) {
			Error("PushString: locals stack overflow\n");
		}
		uint8_t *top = &localstack[localstackUsed];
		std::memmove(top, value, length);
		top[length] = '\0';
		localstackUsed += MAX_STRING_LEN_SCRIPT;
		if (localstackUsed > maxLocalstackUsed) {
			maxLocalstackUsed = localstackUsed;
		}
	};
	// Every handler ends in a dispatch of its own (NEXT_STATEMENT), so that
	// the branch predictor learns what follows each opcode. The table is
	// filled by name on the first run: a handler left out of it is an unused
	// label, one without a handler does not compile.
	static const void *handlers[UNRESOLVED_CODE + 1];
	if (!handlers[UNRESOLVED_CODE]) {
		for (const void *&handler : handlers) {
			handler = &&op_bad;
		}
#define SCRIPT_HANDLER(name) handlers[name] = &&op_##name;
		SCRIPT_HANDLER(RETURN) SCRIPT_HANDLER(THREAD) SCRIPT_HANDLER(OBJTHREAD) SCRIPT_HANDLER(CALL)
		SCRIPT_HANDLER(EVENTCALL) SCRIPT_HANDLER(OBJECTCALL) SCRIPT_HANDLER(SYSCALL) SCRIPT_HANDLER(IFNOT)
		SCRIPT_HANDLER(IF) SCRIPT_HANDLER(GOTO) SCRIPT_HANDLER(ADD_F) SCRIPT_HANDLER(ADD_V) SCRIPT_HANDLER(ADD_S)
		SCRIPT_HANDLER(ADD_FS) SCRIPT_HANDLER(ADD_SF) SCRIPT_HANDLER(ADD_VS) SCRIPT_HANDLER(ADD_SV)
		SCRIPT_HANDLER(SUB_F) SCRIPT_HANDLER(SUB_V) SCRIPT_HANDLER(MUL_F) SCRIPT_HANDLER(MUL_V) SCRIPT_HANDLER(MUL_FV)
		SCRIPT_HANDLER(MUL_VF) SCRIPT_HANDLER(DIV) SCRIPT_HANDLER(MOD_F) SCRIPT_HANDLER(BITAND) SCRIPT_HANDLER(BITOR)
		SCRIPT_HANDLER(GE) SCRIPT_HANDLER(LE) SCRIPT_HANDLER(GT) SCRIPT_HANDLER(LT) SCRIPT_HANDLER(AND)
		SCRIPT_HANDLER(AND_BOOLF) SCRIPT_HANDLER(AND_FBOOL) SCRIPT_HANDLER(AND_BOOLBOOL) SCRIPT_HANDLER(OR)
		SCRIPT_HANDLER(OR_BOOLF) SCRIPT_HANDLER(OR_FBOOL) SCRIPT_HANDLER(OR_BOOLBOOL) SCRIPT_HANDLER(NOT_BOOL)
		SCRIPT_HANDLER(NOT_F) SCRIPT_HANDLER(NOT_V) SCRIPT_HANDLER(NOT_S) SCRIPT_HANDLER(NOT_ENT) SCRIPT_HANDLER(NEG_F)
		SCRIPT_HANDLER(NEG_V) SCRIPT_HANDLER(INT_F) SCRIPT_HANDLER(COMP_F) SCRIPT_HANDLER(EQ_F) SCRIPT_HANDLER(EQ_V)
		SCRIPT_HANDLER(EQ_S) SCRIPT_HANDLER(EQ_E) SCRIPT_HANDLER(EQ_EO) SCRIPT_HANDLER(EQ_OE) SCRIPT_HANDLER(EQ_OO)
		SCRIPT_HANDLER(NE_F) SCRIPT_HANDLER(NE_V) SCRIPT_HANDLER(NE_S) SCRIPT_HANDLER(NE_E) SCRIPT_HANDLER(NE_EO)
		SCRIPT_HANDLER(NE_OE) SCRIPT_HANDLER(NE_OO) SCRIPT_HANDLER(UADD_F) SCRIPT_HANDLER(UADD_V)
		SCRIPT_HANDLER(USUB_F) SCRIPT_HANDLER(USUB_V) SCRIPT_HANDLER(UMUL_F) SCRIPT_HANDLER(UMUL_V)
		SCRIPT_HANDLER(UDIV_F) SCRIPT_HANDLER(UDIV_V) SCRIPT_HANDLER(UMOD_F) SCRIPT_HANDLER(UOR_F)
		SCRIPT_HANDLER(UAND_F) SCRIPT_HANDLER(UINC_F) SCRIPT_HANDLER(UINCP_F) SCRIPT_HANDLER(UDECP_F)
		SCRIPT_HANDLER(UDEC_F) SCRIPT_HANDLER(STORE_F) SCRIPT_HANDLER(STORE_ENT) SCRIPT_HANDLER(STORE_BOOL)
		SCRIPT_HANDLER(STORE_OBJ) SCRIPT_HANDLER(STORE_OBJTOENT) SCRIPT_HANDLER(STORE_V) SCRIPT_HANDLER(STORE_S)
		SCRIPT_HANDLER(STORE_OBJENT) SCRIPT_HANDLER(STORE_FTOS) SCRIPT_HANDLER(STORE_VTOS) SCRIPT_HANDLER(STORE_BTOS)
		SCRIPT_HANDLER(STORE_FTOBOOL) SCRIPT_HANDLER(STORE_BOOLTOF) SCRIPT_HANDLER(STOREP_F) SCRIPT_HANDLER(STOREP_ENT)
		SCRIPT_HANDLER(STOREP_FLD) SCRIPT_HANDLER(STOREP_BOOL) SCRIPT_HANDLER(STOREP_OBJ) SCRIPT_HANDLER(STOREP_V)
		SCRIPT_HANDLER(STOREP_S) SCRIPT_HANDLER(STOREP_OBJENT) SCRIPT_HANDLER(STOREP_FTOS) SCRIPT_HANDLER(STOREP_BTOS)
		SCRIPT_HANDLER(STOREP_VTOS) SCRIPT_HANDLER(STOREP_FTOBOOL) SCRIPT_HANDLER(STOREP_BOOLTOF)
		SCRIPT_HANDLER(ADDRESS) SCRIPT_HANDLER(INDIRECT_F) SCRIPT_HANDLER(INDIRECT_E) SCRIPT_HANDLER(INDIRECT_BOOL)
		SCRIPT_HANDLER(INDIRECT_OBJ) SCRIPT_HANDLER(INDIRECT_V) SCRIPT_HANDLER(INDIRECT_S) SCRIPT_HANDLER(PUSH_F)
		SCRIPT_HANDLER(PUSH_ENT) SCRIPT_HANDLER(PUSH_OBJ) SCRIPT_HANDLER(PUSH_OBJENT) SCRIPT_HANDLER(PUSH_V)
		SCRIPT_HANDLER(PUSH_BTOF) SCRIPT_HANDLER(PUSH_FTOB) SCRIPT_HANDLER(PUSH_S) SCRIPT_HANDLER(PUSH_FTOS)
		SCRIPT_HANDLER(PUSH_VTOS) SCRIPT_HANDLER(PUSH_BTOS)
#undef SCRIPT_HANDLER
		handlers[UNRESOLVED_CODE] = &&op_UNRESOLVED_CODE;
	}
#define NEXT_STATEMENT()                                                                                               \
	do {                                                                                                               \
		instructionPointer = ++ip;                                                                                     \
		if (!--runaway) {                                                                                              \
			Error("runaway loop error");                                                                               \
		}                                                                                                              \
		/* One unsigned compare also catches a negative index. */                                                     \
		if (static_cast<unsigned>(ip) >= static_cast<unsigned>(count)) {                                               \
			Error("statement %d outside the program", ip);                                                             \
		}                                                                                                              \
		st = &statements[ip];                                                                                          \
		run = &codes[ip];                                                                                              \
		goto *handlers[run->op];                                                                                       \
	} while (0)
// After a statement that called out of the loop.
#define NEXT_AFTER_CALL()                                                                                              \
	do {                                                                                                               \
		if (resume()) {                                                                                                \
			return threadDying;                                                                                        \
		}                                                                                                              \
		NEXT_STATEMENT();                                                                                              \
	} while (0)

	NEXT_STATEMENT();
op_UNRESOLVED_CODE:
	run = &program.ResolveCode(ip);
	goto *handlers[run->op];
op_RETURN:
	Return(st->a);
	NEXT_AFTER_CALL();
op_THREAD: {
	uint8_t *ret = program.returnDef->value.bytePtr;
	axThread *newThread = new axThread(this, st->a->value.functionPtr, st->b->value.argSize);
	// Its number is taken before it runs: the run may delete it.
	const int number = newThread->GetThreadNum();
	newThread->ExecuteNow();
	StoreF(ret, static_cast<float>(number));
	PopParms(st->b->value.argSize);
	NEXT_AFTER_CALL();
}
op_OBJTHREAD: {
	uint8_t *ret = program.returnDef->value.bytePtr;
	if (const axScriptFunction *func = objectFunction(*st)) {
		axThread *newThread = new axThread(this, EntityOf(LoadI(A())), func, func->parmTotal);
		const int number = newThread->GetThreadNum();
		newThread->ExecuteNow();
		StoreF(ret, static_cast<float>(number));
	} else {
		StoreF(ret, 0.0f);
	}
	PopParms(st->c->value.argSize);
	NEXT_AFTER_CALL();
}
op_CALL:
	Call(st->a->value.functionPtr, false);
	NEXT_AFTER_CALL();
op_EVENTCALL:
	CallEvent(st->a->value.functionPtr, st->b->value.argSize);
	NEXT_AFTER_CALL();
op_OBJECTCALL: {
	uint8_t *ret = program.returnDef->value.bytePtr;
	if (const axScriptFunction *func = objectFunction(*st)) {
		Call(func, false);
	} else {
		std::memset(ret, 0, TYPE_SIZE_VECTOR);
		program.returnStringDef->value.stringPtr[0] = '\0';
		PopParms(st->c->value.argSize);
	}
	NEXT_AFTER_CALL();
}
op_SYSCALL:
	CallSysEvent(st->a->value.functionPtr, st->b->value.argSize);
	NEXT_AFTER_CALL();
	// A jump lands one before its target, as NextInstruction does.
op_IFNOT:
	if (!LoadI(A())) {
		ip += jump(1) - 1;
	}
	NEXT_STATEMENT();
op_IF:
	if (LoadI(A())) {
		ip += jump(1) - 1;
	}
	NEXT_STATEMENT();
op_GOTO:
	ip += jump(0) - 1;
	NEXT_STATEMENT();

op_ADD_F:
	StoreF(C(), LoadF(A()) + LoadF(B()));
	NEXT_STATEMENT();
op_ADD_V:
	StoreV(C(), LoadV(A()) + LoadV(B()));
	NEXT_STATEMENT();
op_ADD_S:
	JoinValues(C(), A(), B());
	NEXT_STATEMENT();
op_ADD_FS:
	SetText(C(), FloatToText(LoadF(A()), text), LoadS(B()));
	NEXT_STATEMENT();
op_ADD_SF: {
	FloatToText(LoadF(B()), text);
	SetText(C(), LoadS(A()), text);
	NEXT_STATEMENT();
}
op_ADD_VS:
	SetText(C(), LoadV(A()).ToString(), LoadS(B()));
	NEXT_STATEMENT();
op_ADD_SV: {
	// The string's scope closes before the jump: a computed goto leaving a
	// scope runs no destructors, so a text on the heap would leak.
	const axStr right(LoadV(B()).ToString());
	SetText(C(), LoadS(A()), right.Text());
}
	NEXT_STATEMENT();
op_SUB_F:
	StoreF(C(), LoadF(A()) - LoadF(B()));
	NEXT_STATEMENT();
op_SUB_V:
	StoreV(C(), LoadV(A()) - LoadV(B()));
	NEXT_STATEMENT();
op_MUL_F:
	StoreF(C(), LoadF(A()) * LoadF(B()));
	NEXT_STATEMENT();
op_MUL_V:
	StoreF(C(), LoadV(A()) * LoadV(B()));
	NEXT_STATEMENT();
op_MUL_FV:
	StoreV(C(), LoadV(B()) * LoadF(A()));
	NEXT_STATEMENT();
op_MUL_VF:
	StoreV(C(), LoadV(A()) * LoadF(B()));
	NEXT_STATEMENT();
op_DIV: {
	const float b = LoadF(B());
	if (b == 0.0f) {
		Warning("Divide by zero");
		StoreF(C(), DIVIDE_BY_ZERO);
	} else {
		StoreF(C(), LoadF(A()) / b);
	}
	NEXT_STATEMENT();
}
op_MOD_F: {
	const int32_t b = axMath::TruncateToInt(LoadF(B()));
	if (b == 0) {
		Warning("Divide by zero");
		StoreF(C(), LoadF(A()));
	} else {
		StoreF(C(), static_cast<float>(Remainder(axMath::TruncateToInt(LoadF(A())), b)));
	}
	NEXT_STATEMENT();
}
op_BITAND:
	StoreF(C(), static_cast<float>(axMath::TruncateToInt(LoadF(A())) &
							  axMath::TruncateToInt(LoadF(B()))));
	NEXT_STATEMENT();
op_BITOR:
	StoreF(C(), static_cast<float>(axMath::TruncateToInt(LoadF(A())) |
							  axMath::TruncateToInt(LoadF(B()))));
	NEXT_STATEMENT();

op_GE:
	StoreF(C(), !(LoadF(A()) < LoadF(B())) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_LE:
	StoreF(C(), !(LoadF(A()) > LoadF(B())) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_GT:
	StoreF(C(), LoadF(A()) > LoadF(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_LT:
	StoreF(C(), LoadF(A()) < LoadF(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();

op_AND: {
	const float a = LoadF(A());
	const float b = LoadF(B());
	StoreF(C(), a == 0.0f ? a : (b == 0.0f ? b : 1.0f));
	NEXT_STATEMENT();
}
op_AND_BOOLF: {
	const float b = LoadF(B());
	StoreF(C(), !LoadI(A()) ? 0.0f : (b == 0.0f ? b : 1.0f));
	NEXT_STATEMENT();
}
op_AND_FBOOL: {
	const float a = LoadF(A());
	StoreF(C(), a == 0.0f ? a : (LoadI(B()) ? 1.0f : 0.0f));
	NEXT_STATEMENT();
}
op_AND_BOOLBOOL:
	StoreF(C(), LoadI(A()) && LoadI(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_OR:
	StoreF(C(), LoadF(A()) != 0.0f || LoadF(B()) != 0.0f ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_OR_BOOLF:
	StoreF(C(), LoadI(A()) || LoadF(B()) != 0.0f ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_OR_FBOOL:
	StoreF(C(), LoadF(A()) != 0.0f || LoadI(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_OR_BOOLBOOL:
	StoreF(C(), LoadI(A()) || LoadI(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();

op_NOT_BOOL:
	StoreF(C(), !LoadI(A()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_NOT_F:
	StoreF(C(), LoadF(A()) == 0.0f ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_NOT_V: {
	const axVec3 a = LoadV(A());
	StoreF(C(), a.x == 0.0f && a.y == 0.0f && a.z == 0.0f ? 1.0f : 0.0f);
	NEXT_STATEMENT();
}
op_NOT_S:
	StoreF(C(), !LoadS(A())[0] ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_NOT_ENT:
	StoreF(C(), EntityOf(LoadI(A())) ? 0.0f : 1.0f);
	NEXT_STATEMENT();
op_NEG_F:
	StoreF(C(), -LoadF(A()));
	NEXT_STATEMENT();
op_NEG_V:
	StoreV(C(), -LoadV(A()));
	NEXT_STATEMENT();
op_INT_F:
	StoreF(C(), static_cast<float>(axMath::TruncateToInt(LoadF(A()))));
	NEXT_STATEMENT();
op_COMP_F:
	StoreF(C(), static_cast<float>(~axMath::TruncateToInt(LoadF(A()))));
	NEXT_STATEMENT();

op_EQ_F:
	StoreF(C(), LoadF(A()) == LoadF(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_EQ_V:
	StoreF(C(), LoadV(A()) == LoadV(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_EQ_S:
	StoreF(C(), axStr::Compare(LoadS(A()), LoadS(B())) == 0 ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_EQ_E:
op_EQ_EO:
op_EQ_OE:
op_EQ_OO:
	StoreF(C(), LoadI(A()) == LoadI(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_NE_F:
	StoreF(C(), LoadF(A()) != LoadF(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_NE_V:
	StoreF(C(), LoadV(A()) != LoadV(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_NE_S:
	StoreF(C(), axStr::Compare(LoadS(A()), LoadS(B())) != 0 ? 1.0f : 0.0f);
	NEXT_STATEMENT();
op_NE_E:
op_NE_EO:
op_NE_OE:
op_NE_OO:
	StoreF(C(), LoadI(A()) != LoadI(B()) ? 1.0f : 0.0f);
	NEXT_STATEMENT();

op_UADD_F: {
	uint8_t *b = B();
	StoreF(b, LoadF(b) + LoadF(A()));
	NEXT_STATEMENT();
}
op_UADD_V: {
	uint8_t *b = B();
	StoreV(b, LoadV(b) + LoadV(A()));
	NEXT_STATEMENT();
}
op_USUB_F: {
	uint8_t *b = B();
	StoreF(b, LoadF(b) - LoadF(A()));
	NEXT_STATEMENT();
}
op_USUB_V: {
	uint8_t *b = B();
	StoreV(b, LoadV(b) - LoadV(A()));
	NEXT_STATEMENT();
}
op_UMUL_F: {
	uint8_t *b = B();
	StoreF(b, LoadF(b) * LoadF(A()));
	NEXT_STATEMENT();
}
op_UMUL_V: {
	uint8_t *b = B();
	StoreV(b, LoadV(b) * LoadF(A()));
	NEXT_STATEMENT();
}
op_UDIV_F: {
	uint8_t *b = B();
	const float a = LoadF(A());
	if (a == 0.0f) {
		Warning("Divide by zero");
		StoreF(b, DIVIDE_BY_ZERO);
	} else {
		StoreF(b, LoadF(b) / a);
	}
	NEXT_STATEMENT();
}
op_UDIV_V: {
	uint8_t *b = B();
	const float a = LoadF(A());
	if (a == 0.0f) {
		Warning("Divide by zero");
		StoreV(b, axVec3(DIVIDE_BY_ZERO, DIVIDE_BY_ZERO, DIVIDE_BY_ZERO));
	} else {
		StoreV(b, LoadV(b) * (1.0f / a));
	}
	NEXT_STATEMENT();
}
op_UMOD_F: {
	uint8_t *b = B();
	const float a = LoadF(A());
	const int32_t divisor = axMath::TruncateToInt(a);
	if (divisor == 0) {
		Warning("Divide by zero");
		StoreF(b, a);
	} else {
		StoreF(b, static_cast<float>(Remainder(axMath::TruncateToInt(LoadF(b)), divisor)));
	}
	NEXT_STATEMENT();
}
op_UOR_F: {
	uint8_t *b = B();
	StoreF(b, static_cast<float>(axMath::TruncateToInt(LoadF(b)) | axMath::TruncateToInt(LoadF(A()))));
	NEXT_STATEMENT();
}
op_UAND_F: {
	uint8_t *b = B();
	StoreF(b, static_cast<float>(axMath::TruncateToInt(LoadF(b)) & axMath::TruncateToInt(LoadF(A()))));
	NEXT_STATEMENT();
}
op_UINC_F: {
	uint8_t *a = A();
	StoreF(a, LoadF(a) + 1.0f);
	NEXT_STATEMENT();
}
op_UINCP_F:
op_UDECP_F: {
	axScriptObject *obj = ScriptObjectOf(LoadI(A()), st->a->Type());
	const int offset = st->b->value.ptrOffset;
	if (obj && offset >= 0 && offset + TYPE_SIZE_FLOAT <= obj->GetTypeDef()->Size()) {
		uint8_t *p = obj->data + offset;
		StoreF(p, LoadF(p) + (st->op == UINCP_F ? 1.0f : -1.0f));
	}
	NEXT_STATEMENT();
}
op_UDEC_F: {
	uint8_t *a = A();
	StoreF(a, LoadF(a) - 1.0f);
	NEXT_STATEMENT();
}

op_STORE_F:
op_STORE_ENT:
op_STORE_BOOL:
op_STORE_OBJ:
op_STORE_OBJTOENT:
	std::memmove(B(), A(), TYPE_SIZE_REF);
	NEXT_STATEMENT();
op_STORE_V:
	std::memmove(B(), A(), TYPE_SIZE_VECTOR);
	NEXT_STATEMENT();
op_STORE_S: {
	uint8_t *b = B();
	const uint8_t *a = A();
	if (a != b) {
		JoinValues(b, a, nullptr);
	}
	NEXT_STATEMENT();
}
op_STORE_OBJENT: {
	const int32_t value = LoadI(A());
	StoreI(B(), ScriptObjectOf(value, st->b->Type()) ? value : 0);
	NEXT_STATEMENT();
}
op_STORE_FTOS:
	SetText(B(), FloatToText(LoadF(A()), text), nullptr);
	NEXT_STATEMENT();
op_STORE_VTOS:
	SetText(B(), LoadV(A()).ToString(), nullptr);
	NEXT_STATEMENT();
op_STORE_BTOS:
	SetText(B(), BoolToText(LoadI(A())), nullptr);
	NEXT_STATEMENT();
op_STORE_FTOBOOL:
	StoreI(B(), LoadF(A()) != 0.0f ? 1 : 0);
	NEXT_STATEMENT();
op_STORE_BOOLTOF:
	StoreF(B(), static_cast<float>(LoadI(A())));
	NEXT_STATEMENT();

op_STOREP_F:
op_STOREP_ENT:
op_STOREP_FLD:
op_STOREP_BOOL:
op_STOREP_OBJ:
op_STOREP_V:
op_STOREP_S:
op_STOREP_OBJENT:
op_STOREP_FTOS:
op_STOREP_BTOS:
op_STOREP_VTOS:
op_STOREP_FTOBOOL:
op_STOREP_BOOLTOF: {
	if (!st->b) {
		NEXT_STATEMENT();
	}
	const uint8_t *b = B();
	if (!b) {
		NEXT_STATEMENT();
	}
	const uint32_t ref = static_cast<uint32_t>(LoadI(b));
	axScriptObject *obj = ScriptObjectOf(static_cast<int32_t>(ref & ((1u << REF_ENTITY_BITS) - 1)), nullptr);
	const int offset = static_cast<int>(ref >> REF_ENTITY_BITS);
	int size = TYPE_SIZE_REF;
	if (st->op == STOREP_V) {
		size = TYPE_SIZE_VECTOR;
	} else if (st->op == STOREP_S || st->op == STOREP_FTOS || st->op == STOREP_BTOS || st->op == STOREP_VTOS) {
		size = TYPE_SIZE_STRING;
	}
	if (!obj || offset + size > obj->GetTypeDef()->Size()) {
		NEXT_STATEMENT();
	}
	uint8_t *p = obj->data + offset;
	const uint8_t *a = A();
	switch (st->op) {
	case STOREP_V:
		std::memmove(p, a, TYPE_SIZE_VECTOR);
		break;
	case STOREP_S:
		SetText(p, LoadS(a), nullptr);
		break;
	case STOREP_OBJENT: {
		const int32_t value = LoadI(a);
		StoreI(p, st->c && ScriptObjectOf(value, st->c->Type()) ? value : 0);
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
	NEXT_STATEMENT();
}

op_ADDRESS: {
	const int32_t value = LoadI(A());
	const axScriptObject *obj = ScriptObjectOf(value, st->a->Type());
	const int offset = st->b->value.ptrOffset;
	const bool fits = obj && obj->GetTypeDef()->Size() <= REF_MAX_OFFSET && offset >= 0 &&
		offset < obj->GetTypeDef()->Size();
	StoreI(C(),
		fits ? static_cast<int32_t>(static_cast<uint32_t>(value) | (static_cast<uint32_t>(offset) << REF_ENTITY_BITS))
			 : 0);
	NEXT_STATEMENT();
}
op_INDIRECT_F:
op_INDIRECT_E:
op_INDIRECT_BOOL:
op_INDIRECT_OBJ:
op_INDIRECT_V:
op_INDIRECT_S: {
	const axScriptObject *obj = ScriptObjectOf(LoadI(A()), st->a->Type());
	const int offset = st->b->value.ptrOffset;
	const int size = st->op == INDIRECT_V ? TYPE_SIZE_VECTOR : st->op == INDIRECT_S ? TYPE_SIZE_STRING : TYPE_SIZE_REF;
	uint8_t *c = C();
	if (!obj || offset < 0 || offset + size > obj->GetTypeDef()->Size()) {
		if (st->op == INDIRECT_S) {
			c[0] = '\0';
		} else {
			std::memset(c, 0, static_cast<size_t>(size));
		}
	} else if (st->op == INDIRECT_S) {
		SetText(c, LoadS(obj->data + offset), nullptr);
	} else {
		std::memmove(c, obj->data + offset, static_cast<size_t>(size));
	}
	NEXT_STATEMENT();
}

op_PUSH_F:
op_PUSH_ENT:
op_PUSH_OBJ:
op_PUSH_OBJENT:
op_PUSH_V:
op_PUSH_BTOF:
op_PUSH_FTOB: {
	const int size = st->op == PUSH_V ? TYPE_SIZE_VECTOR : TYPE_SIZE_REF;
	if (!PushFits(size)) {
		Error("Push: locals stack overflow\n");
	}
	uint8_t *top = &localstack[localstackUsed];
	const uint8_t *a = A();
	if (st->op == PUSH_BTOF) {
		StoreF(top, static_cast<float>(LoadI(a)));
	} else if (st->op == PUSH_FTOB) {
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
	NEXT_STATEMENT();
}
op_PUSH_S:
	pushText(LoadS(A()), ValueLength(A()));
	NEXT_STATEMENT();
op_PUSH_FTOS:
	FloatToText(LoadF(A()), text);
	pushText(text, TextLength(text));
	NEXT_STATEMENT();
op_PUSH_VTOS: {
	// Its scope closes before the jump, as ADD_SV's does.
	const axStr vectorText(LoadV(A()).ToString());
	pushText(vectorText.Text(), TextLength(vectorText.Text()));
}
	NEXT_STATEMENT();
op_PUSH_BTOS: {
	const char *value = BoolToText(LoadI(A()));
	pushText(value, TextLength(value));
}
	NEXT_STATEMENT();

op_bad:
	Error("Bad opcode %i", st->op);
#undef NEXT_AFTER_CALL
#undef NEXT_STATEMENT
}
