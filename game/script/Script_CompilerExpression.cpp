// Compiling expressions: constants and their folding, emitting statements,
// function, event and sys calls, names, operands and binary operators.
#include <climits>
#include <cstring>

#include "game/framework/Event.h"
#include "game/script/Script_Compiler.h"
#include "game/script/Script_Thread.h"
#include "lib/math/Math.h"

namespace {

// Compiles expressions straight into statements, with no tree in between. ParseExpression descends
// through the priorities to ParseTerm and ParseOperand for a value, and ParseBinary joins it to
// what follows by searching the scriptOpcodes table; results are passed on as defs. Emit either
// folds an operation on constants or appends a statement, with a temporary named <RESULT> where a
// value is produced. Constants are shared through the program's index and counted in numUsers, so
// each use made must be matched by one consumed. basetype and callthread carry context between the
// methods: the class after a dot, and a thread keyword still waiting for its call.
float FloatOf(const axVarDef *def) {
	float f;
	std::memcpy(&f, def->value.floatPtr, sizeof(f));
	return f;
}

void VectorOf(const axVarDef *def, float v[3]) {
	std::memcpy(v, def->value.vectorPtr, 3 * sizeof(float));
}

// Floats become integers as the interpreter makes them.
int32_t IntOf(const axVarDef *def) {
	return axMath::TruncateToInt(FloatOf(def));
}

float Truth(bool value) {
	return value ? 1.0f : 0.0f;
}

// Integer modulo that never traps; false when the divisor is 0, which the
// run time reports rather than the compiler.
bool Modulo(int32_t a, int32_t b, float &result) {
	if (b == 0) {
		return false;
	}
	// The smallest integer modulo -1 overflows in C++. Every integer modulo -1 is 0, so that
	// answer is given without dividing.
	result = static_cast<float>(b == -1 ? 0 : a % b);
	return true;
}

// Temporaries are recognised by name alone, so that name must stay the one used where results are
// allocated.
bool IsResult(const axVarDef *def) {
	return def && axStr::Compare(def->Name(), "<RESULT>") == 0;
}

} // namespace

// FindOrAddType keeps one pointer type for each target type, so repeated assignments to the same
// kind of member share it.
axTypeDef *axCompiler::PointerTo(axTypeDef *type) {
	const axTypeDef pointer(ev_pointer, &def_pointer, type_pointer.Name(), type_pointer.Size(), type);
	return program->FindOrAddType(pointer, true);
}

// Finds a constant of exactly this type and value, or null. It leaves numUsers alone, so a caller
// that uses the def must count itself. Kinds that cannot be constants throw instead of being
// compared by the wrong member.
axVarDef *axCompiler::FindConstant(const axTypeDef *type, const eval_t &value, const char *text) const {
	switch (type->Kind()) {
	case ev_string:
	case ev_float:
	case ev_vector:
	case ev_entity:
	case ev_field:
	case ev_virtualfunction:
	case ev_jumpoffset:
	case ev_argsize:
		break;
	default:
		throw axCompileError("weird immediate type");
	}
	// Different values can share a key, so each def on the chain is still compared in full.
	const int key = axProgram::ConstantKey(type, value, text);
	for (int i = program->FirstConstant(key); i != -1; i = program->NextConstant(i)) {
		axVarDef *def = program->ConstantAt(i);
		if (!def || def->Type() != type) {
			continue;
		}
		switch (type->Kind()) {
		case ev_string:
			if (axStr::Compare(def->value.stringPtr, text) == 0) {
				return def;
			}
			break;
		case ev_float:
			if (FloatOf(def) == value._float) {
				return def;
			}
			break;
		case ev_vector: {
			float v[3];
			VectorOf(def, v);
			if (v[0] == value.vector[0] && v[1] == value.vector[1] && v[2] == value.vector[2]) {
				return def;
			}
			break;
		}
		case ev_entity:
		case ev_field: {
			int32_t stored;
			std::memcpy(&stored, def->value.intPtr, sizeof(stored));
			if (stored == value._int) {
				return def;
			}
			break;
		}
		// Virtual function indices, jump offsets and argument sizes hold their number in the def
		// itself, not behind a pointer.
		default:
			if (def->value.virtualFunction == value._int) {
				return def;
			}
			break;
		}
	}
	return nullptr;
}

// Each call stands for one use. An equal constant gains a user instead of being allocated twice.
axVarDef *axCompiler::MakeConstant(axTypeDef *type, const eval_t &value, const char *text) {
	axVarDef *def = FindConstant(type, value, text);
	if (def) {
		def->numUsers++;
		return def;
	}
	def = program->AllocDef(type, "<IMMEDIATE>", &def_namespace, true);
	if (type->Kind() == ev_string) {
		def->StoreString(text, true);
	} else {
		def->StoreValue(value, true);
	}
	// Indexed only after the value is stored, because the key is derived from the value.
	program->IndexConstant(def);
	return def;
}

// The offset counts statements from the jump itself, so 6 in statement 104 leads to 110.
axVarDef *axCompiler::JumpConstant(int offset) {
	eval_t value;
	std::memset(&value, 0, sizeof(value));
	value._int = offset;
	return MakeConstant(&type_jumpoffset, value, "");
}

axVarDef *axCompiler::ParseConstant() {
	// The def has to be made before Advance, which clears immediate and replaces the token's text.
	axVarDef *def = MakeConstant(immediateType, immediate, token.Text());
	Advance();
	return def;
}

// Gives up one use and frees the def with the last. Null is accepted because unary operators have
// no second operand.
void axCompiler::ConsumeConstant(axVarDef *def) {
	if (def && --def->numUsers <= 0) {
		program->FreeDef(def, nullptr);
	}
}

// Computes an operation on constant operands during the compile. A null result means nothing was
// folded and nothing was consumed, so Emit goes on to write a statement. Results are floats unless
// a case sets type to vector.
axVarDef *axCompiler::FoldConstants(axScriptOpcode op, axVarDef *a, axVarDef *b) {
	eval_t c;
	std::memset(&c, 0, sizeof(c));
	axTypeDef *type = &type_float;
	float va[3] = {0, 0, 0};
	float vb[3] = {0, 0, 0};
	switch (op) {
	case UINC_F: c._float = FloatOf(a) + 1.0f; break;
	case UDEC_F: c._float = FloatOf(a) - 1.0f; break;
	// Bit operations go through integers: 5 becomes ~5, which is -6, and is stored as -6.0.
	case COMP_F: c._float = static_cast<float>(~IntOf(a)); break;
	case MUL_F: c._float = FloatOf(a) * FloatOf(b); break;
	case DIV:
		if (FloatOf(b) == 0.0f) {
			Error("Divide by zero");
		}
		c._float = FloatOf(a) / FloatOf(b);
		break;
	case MOD_F:
		if (!Modulo(IntOf(a), IntOf(b), c._float)) {
			return nullptr;
		}
		break;
	case ADD_F: c._float = FloatOf(a) + FloatOf(b); break;
	case SUB_F: c._float = FloatOf(a) - FloatOf(b); break;
	// Vector times vector is the dot product, so the type stays float: '1 2 3' times '4 5 6' gives
	// 4 + 10 + 18 = 32.
	case MUL_V:
		VectorOf(a, va);
		VectorOf(b, vb);
		c._float = va[0] * vb[0] + va[1] * vb[1] + va[2] * vb[2];
		break;
	case MUL_FV:
	case MUL_VF: {
		// The operand order differs between the two opcodes, so the float is picked out by opcode
		// before scaling.
		const axVarDef *scale = op == MUL_FV ? a : b;
		VectorOf(op == MUL_FV ? b : a, va);
		const float f = FloatOf(scale);
		type = &type_vector;
		for (int i = 0; i < 3; i++) {
			c.vector[i] = va[i] * f;
		}
		break;
	}
	case ADD_V:
	case SUB_V:
		VectorOf(a, va);
		VectorOf(b, vb);
		type = &type_vector;
		for (int i = 0; i < 3; i++) {
			c.vector[i] = op == ADD_V ? va[i] + vb[i] : va[i] - vb[i];
		}
		break;
	case NEG_V:
		VectorOf(a, va);
		type = &type_vector;
		for (int i = 0; i < 3; i++) {
			c.vector[i] = -va[i];
		}
		break;
	case EQ_F: c._float = Truth(FloatOf(a) == FloatOf(b)); break;
	case NE_F: c._float = Truth(FloatOf(a) != FloatOf(b)); break;
	case LE: c._float = Truth(FloatOf(a) <= FloatOf(b)); break;
	case GE: c._float = Truth(FloatOf(a) >= FloatOf(b)); break;
	case LT: c._float = Truth(FloatOf(a) < FloatOf(b)); break;
	case GT: c._float = Truth(FloatOf(a) > FloatOf(b)); break;
	case EQ_V:
	case NE_V: {
		VectorOf(a, va);
		VectorOf(b, vb);
		const bool equal = va[0] == vb[0] && va[1] == vb[1] && va[2] == vb[2];
		c._float = Truth(op == EQ_V ? equal : !equal);
		break;
	}
	// In the compound assignments a is the right-hand value and b the target, because ParseBinary
	// swaps the operands of right-associative operators. With a as 3 and b as 10, USUB_F gives 10
	// - 3 = 7.
	case UMUL_F: c._float = FloatOf(b) * FloatOf(a); break;
	case UDIV_F:
		if (FloatOf(a) == 0.0f) {
			Error("Divide by zero");
		}
		c._float = FloatOf(b) / FloatOf(a);
		break;
	case UADD_F: c._float = FloatOf(b) + FloatOf(a); break;
	case USUB_F: c._float = FloatOf(b) - FloatOf(a); break;
	case UMOD_F:
		if (!Modulo(IntOf(b), IntOf(a), c._float)) {
			return nullptr;
		}
		break;
	case UAND_F: c._float = static_cast<float>(IntOf(b) & IntOf(a)); break;
	case UOR_F: c._float = static_cast<float>(IntOf(b) | IntOf(a)); break;
	case BITAND: c._float = static_cast<float>(IntOf(a) & IntOf(b)); break;
	case BITOR: c._float = static_cast<float>(IntOf(a) | IntOf(b)); break;
	// Logical and comparison results are the floats 1 and 0, not booleans.
	case AND: c._float = Truth(FloatOf(a) != 0.0f && FloatOf(b) != 0.0f); break;
	case OR: c._float = Truth(FloatOf(a) != 0.0f || FloatOf(b) != 0.0f); break;
	case NOT_F: c._float = Truth(FloatOf(a) == 0.0f); break;
	case NOT_V:
		VectorOf(a, va);
		c._float = Truth(va[0] == 0.0f && va[1] == 0.0f && va[2] == 0.0f);
		break;
	case NEG_F: c._float = -FloatOf(a); break;
	case INT_F: c._float = static_cast<float>(IntOf(a)); break;
	default: return nullptr;
	}
	// Released only now that the result is held in c, since either def may be freed here. The
	// early null returns above must not reach this point, as the statement written instead still
	// uses both operands.
	ConsumeConstant(a);
	ConsumeConstant(b);
	axVarDef *result = FindConstant(type, c, "");
	if (result) {
		result->numUsers++;
		return result;
	}
	result = program->AllocDef(type, "<IMMEDIATE>", &def_namespace, true);
	result->StoreValue(c, true);
	program->IndexConstant(result);
	return result;
}

// The way nearly all statements are written. It returns the def that holds the expression's value:
// the temporary for ordinary operators, null where the opcode yields nothing, and the stored value
// for right-associative ones.
axVarDef *axCompiler::Emit(axScriptOpcode op, axVarDef *a, axVarDef *b) {
	const axScriptOpcodeDef &row = scriptOpcodes[op];
	const bool constantA = !a || a->initialized == axVarDef::initializedConstant;
	const bool constantB = !b || b->initialized == axVarDef::initializedConstant;
	// A missing operand counts as constant so that unary operators fold too, while a statement
	// with no operands at all, such as the final RETURN, is left alone. Folding repeats as parsing
	// goes on: in 2 * 3 + 1 the product becomes 6 and the sum 7, with no statement written.
	if ((a || b) && constantA && constantB) {
		axVarDef *folded = FoldConstants(op, a, b);
		if (folded) {
			return folded;
		}
	}
	// A temporary gains a user for each operand that reads it, on top of the 1 it gets when made
	// below.
	if (IsResult(a)) {
		a->numUsers++;
	}
	if (IsResult(b)) {
		b->numUsers++;
	}
	axScriptStatement *statement = program->AllocStatement();
	statement->linenumber = static_cast<uint16_t>(currentLineNumber);
	statement->file = static_cast<uint16_t>(currentFileNumber);
	axVarDef *c = nullptr;
	// An assignment needs no temporary, because its value is the one just stored. In a = b = 3 the
	// inner store returns the constant 3, which the outer one stores again.
	if (row.type_c != &def_void && !row.rightAssociative) {
		c = program->ReuseResultDef(row.type_c->Type(), "<RESULT>", scope, a, b);
		c->numUsers = 1;
	}
	statement->a = a;
	statement->b = b;
	statement->c = c;
	statement->op = op;
	return row.rightAssociative ? a : c;
}

// Pushes one argument, converting where the table has a row for it. The <PUSH> rows must be
// contiguous from PUSH_F, as the scan stops at the first row with another name. An object of the
// parameter's class or a derived one is pushed as an entity. False means no push fits, and nothing
// was emitted.
bool axCompiler::EmitArgument(axVarDef *e, const axTypeDef *parmType) {
	for (int i = PUSH_F; axStr::Compare(scriptOpcodes[i].name, "<PUSH>") == 0; i++) {
		if (RowKind(scriptOpcodes[i].type_a) == parmType->Kind() && RowKind(scriptOpcodes[i].type_b) == Kind(e)) {
			Emit(static_cast<axScriptOpcode>(i), e);
			return true;
		}
	}
	if (e->Type() == parmType || (e->Type() && e->Type()->Inherits(parmType))) {
		Emit(PUSH_ENT, e);
		return true;
	}
	return false;
}

// Parses the arguments and emits the pushes, the call and the copy of its result. The opening
// parenthesis must be consumed already. firstArg and firstSize account for an object the caller
// has pushed: member calls start at 1 because self is parameter 0, while events start at 0 with a
// size, since their type does not list the object.
axVarDef *axCompiler::EmitCall(axScriptOpcode op, axVarDef *func, int firstArg, int firstSize, axVarDef *object) {
	if (func->Kind() != ev_function) {
		Error("'%s' is not a function", func->Name());
	}
	const axTypeDef *type = func->Type();
	int arg = firstArg;
	int size = firstSize;
	if (!CheckToken(")")) {
		for (;;) {
			// Checked before the argument is parsed, because its parameter type is needed right
			// after.
			if (arg >= type->NumParameters()) {
				Error("too many parameters");
			}
			axVarDef *e = ParseExpression(7);
			const axTypeDef *parmType = type->GetParmType(arg);
			if (!EmitArgument(e, parmType)) {
				Error("type mismatch on parm %i of call to '%s'", arg + 1, func->Name());
			}
			size += parmType->Kind() == ev_object ? type_object.Size() : parmType->Size();
			arg++;
			if (!CheckToken(",")) {
				Expect(")");
				break;
			}
			Advance();
		}
	} else {
		Advance();
	}
	if (arg < type->NumParameters()) {
		Error("too few parameters for function '%s'", func->Name());
	}

	eval_t value;
	std::memset(&value, 0, sizeof(value));
	if (op == CALL) {
		Emit(CALL, func);
	} else if (op == OBJECTCALL || op == OBJTHREAD) {
		const axScriptFunction *record = func->value.functionPtr;
		// The call stores the function's position in its object's list instead of the function, so
		// the class of the object at run time decides which one runs.
		value._int = func->scope->Type()->FunctionIndex(record);
		if (value._int < 0) {
			Error("Function '%s' not found in scope '%s'", func->Name(), func->scope->Name());
		}
		Emit(op, object, MakeConstant(&type_virtualfunction, value, ""));
		// Emit fills only two operands from its arguments, so the argument size is added to the
		// statement it just wrote.
		axScriptStatement &statement = program->GetStatement(program->NumStatements() - 1);
		value._int = record->parmTotal;
		statement.c = MakeConstant(&type_argsize, value, "");
		// A total without individual sizes means only the prototype has been seen. The flag marks
		// a call compiled before the body.
		if (op == OBJECTCALL && record->parmTotal > 0 && record->parmSize.Num() == 0) {
			statement.flags = 1;
		}
	} else {
		value._int = size;
		Emit(op, func, MakeConstant(&type_argsize, value, ""));
	}

	axTypeDef *returnType = type->ReturnType();
	axVarDef *returnDef;
	axScriptOpcode store;
	// Strings come back through a def of their own; other return types share one def that is
	// retyped for each call.
	if (returnType->Kind() == ev_string) {
		returnDef = program->returnStringDef;
		store = STORE_S;
	} else {
		returnDef = program->returnDef;
		returnDef->Retype(returnType);
		switch (returnType->Kind()) {
		case ev_void:
		case ev_float: store = STORE_F; break;
		case ev_vector: store = STORE_V; break;
		case ev_entity: store = STORE_ENT; break;
		case ev_object: store = STORE_OBJ; break;
		case ev_boolean: store = STORE_BOOL; break;
		default: Error("Invalid return type for function '%s'", func->Name());
		}
	}
	if (returnType->Kind() == ev_void) {
		return returnDef;
	}
	// The shared return def is overwritten by the next call, so the value is copied to a temporary
	// at once. Without that, f() + g() would add g's result to itself.
	const axScriptStatement &call = program->GetStatement(program->NumStatements() - 1);
	axVarDef *result = program->ReuseResultDef(returnType, "<RESULT>", scope, call.a, call.b);
	// Starts at 0 because the store below names the temporary as an operand, and Emit then raises
	// the count to 1.
	result->numUsers = 0;
	Emit(store, returnDef, result);
	return result;
}

// Handles a call written as a bare name. It becomes a thread start, an event sent to self, or a
// plain CALL. An event needs an object, so it is accepted only inside a member function.
axVarDef *axCompiler::ParseCall(axVarDef *func) {
	if (func->Kind() != ev_function) {
		Error("'%s' is not a function", func->Name());
	}
	if (func->initialized == axVarDef::uninitialized) {
		Error("Function '%s' has not been defined yet", func->QualifiedName().Text());
	}
	const axScriptFunction *record = func->value.functionPtr;
	if (callthread) {
		if (record->eventdef) {
			Error("Built-in functions cannot be called as threads");
		}
		// Cleared before the arguments are parsed, so that calls among them are compiled as
		// ordinary calls.
		callthread = false;
		return EmitCall(THREAD, func, 0, 0, nullptr);
	}
	if (record->eventdef) {
		if (scope->Kind() == ev_namespace || !scope->scope->Type()->Inherits(&type_object)) {
			Error("Built-in functions cannot be called without an object");
		}
		axVarDef *self = program->GetDef(scope->scope->Type(), "self", scope);
		if (!self) {
			Error("No 'self' within scope");
		}
		return ParseEventCall(self, func);
	}
	return EmitCall(CALL, func, 0, 0, nullptr);
}

axVarDef *axCompiler::ParseEventCall(axVarDef *object, axVarDef *func) {
	if (callthread) {
		Error("Cannot call built-in functions as a thread");
	}
	if (func->Kind() != ev_function) {
		Error("'%s' is not a function", func->Name());
	}
	if (!func->value.functionPtr->eventdef) {
		Error("\"%s\" cannot be called with object notation", func->Name());
	}
	// Events are declared without the object as a parameter, so it is pushed here ahead of the
	// arguments, as an entity whatever its class.
	EmitArgument(object, object->Kind() == ev_object ? &type_entity : object->Type());
	return EmitCall(EVENTCALL, func, 0, type_object.Size(), nullptr);
}

axVarDef *axCompiler::ParseSysCall(axVarDef *func) {
	if (callthread) {
		Error("Cannot call built-in functions as a thread");
	}
	if (func->Kind() != ev_function) {
		Error("'%s' is not a function", func->Name());
	}
	const axEventDef *ev = func->value.functionPtr->eventdef;
	if (!ev) {
		Error("\"%s\" cannot be called with object notation", func->Name());
	}
	// A sys call has no object of its own, so only events that the thread class answers are
	// allowed.
	if (!axThread::Type.RespondsTo(*ev)) {
		Error("\"%s\" is not callable as a 'sys' function", func->Name());
	}
	return EmitCall(SYSCALL, func, 0, 0, nullptr);
}

// Looks a name up and returns null if it is unknown. After a dot, context limits the search to
// that class and its super classes. Otherwise the current scope is searched first, so locals and
// globals hide members; a member of the enclosing object comes last, and then code reaching it
// through self is emitted and its value returned.
axVarDef *axCompiler::ResolveName(const char *name, const axVarDef *context) {
	if (context && context->Kind() == ev_object) {
		for (const axTypeDef *t = context->Type(); t && t->def != &def_object; t = t->SuperClass()) {
			axVarDef *def = program->GetDef(nullptr, name, t->def);
			if (def) {
				return def;
			}
		}
		return nullptr;
	}
	axVarDef *def = program->GetDef(nullptr, name, scope);
	if (def) {
		return def;
	}
	if (scope->Kind() == ev_namespace || !scope->scope || !scope->scope->Type()->Inherits(&type_object)) {
		return nullptr;
	}
	axVarDef *objectDef = scope->scope;
	axVarDef *self = program->GetDef(objectDef->Type(), "self", scope);
	// Passing the object as context takes the first branch above, so the recursion is one level
	// deep.
	axVarDef *member = ResolveName(name, objectDef);
	if (!member) {
		Error("Unknown value \"%s\"", name);
	}
	const int kb = member->Kind();
	const int kc = kb == ev_function ? member->Type()->ReturnType()->Kind() : member->Type()->FieldType()->Kind();
	// Must be caught before the member is loaded: the opcode needs the object and the field, and
	// after the load only a temporary would be left for ParseBinary.
	if (kb == ev_field && CheckToken("++")) {
		Advance();
		if (kc != ev_float) {
			Error("Invalid type for ++");
		}
		return Emit(UINCP_F, self, member);
	}
	if (kb == ev_field && CheckToken("--")) {
		Advance();
		if (kc != ev_float) {
			Error("Invalid type for --");
		}
		return Emit(UDECP_F, self, member);
	}
	// Walks the rows named '.', which must be adjacent and start at INDIRECT_F, for one that fits
	// the member's kind and value kind. A row with a void result also fits a member with a value,
	// which is how functions of any return type reach the call row.
	int op = INDIRECT_F;
	for (;; op++) {
		const axScriptOpcodeDef &row = scriptOpcodes[op];
		if (!row.name || axStr::Compare(row.name, ".") != 0) {
			Error("no valid opcode to access type '%s'", member->Type()->SuperClass()->Name());
		}
		if (RowKind(row.type_a) == ev_object && RowKind(row.type_b) == kb && RowKind(row.type_c) == kc) {
			break;
		}
		if (row.priority == 2 && RowKind(row.type_a) == ev_object && RowKind(row.type_c) == ev_void && kc != ev_void) {
			break;
		}
	}
	// A bare call to a member function is a call on self, which is pushed as parameter 0, so the
	// written arguments start at 1.
	if (op == OBJECTCALL) {
		Expect("(");
		EmitArgument(self, self->Type());
		if (callthread) {
			callthread = false;
			return EmitCall(OBJTHREAD, member, 1, type_object.Size(), self);
		}
		return EmitCall(OBJECTCALL, member, 1, 0, self);
	}
	axVarDef *r = Emit(static_cast<axScriptOpcode>(op), self, member);
	// The table row knows only a general type; this gives the result the field's exact one, such
	// as its object class.
	r->Retype(member->Type()->FieldType());
	return r;
}

axVarDef *axCompiler::ParseOperand() {
	// The def keeps the $ in its name, so an entity cannot clash with a variable of the same name.
	// It is made on first use, and later mentions share it.
	if (immediateType == &type_entity) {
		axStr name("$");
		name += token.Text();
		axVarDef *def = program->GetDef(&type_entity, name.Text(), &def_namespace);
		if (!def) {
			def = program->AllocDef(&type_entity, name.Text(), &def_namespace, true);
		}
		Advance();
		return def;
	}
	if (immediateType) {
		return ParseConstant();
	}
	if (token.type != TOKEN_NAME) {
		ErrorNotAName();
	}
	const axStr name = token;
	// Advance comes before ResolveName, which looks at the token after the name for ++, -- or an
	// opening parenthesis.
	Advance();
	axVarDef *def = ResolveName(name.Text(), basetype);
	if (!def) {
		if (basetype) {
			Error("%s is not a member of %s", name.Text(), basetype->Type()->Name());
		}
		Error("Unknown value \"%s\"", name.Text());
	}
	// Each pass goes one namespace deeper, so a::b::c resolves b in a and then c in b. The loop
	// ends at the first def that is not a namespace.
	while (def->Kind() == ev_namespace) {
		Expect("::");
		if (token.type != TOKEN_NAME) {
			ErrorNotAName();
		}
		const axStr inner = token;
		Advance();
		axVarDef *found = program->GetDef(nullptr, inner.Text(), def);
		if (!found) {
			Error("Unknown value \"%s::%s\"", def->QualifiedName().Text(), inner.Text());
		}
		def = found;
	}
	return def;
}

axVarDef *axCompiler::ParseTerm() {
	nestingGuard_t guard(*this);
	if (!immediateType) {
		if (CheckToken("~")) {
			Advance();
			// The operand includes operators up to priority 5; looser ones apply to the result of
			// the unary operator.
			axVarDef *e = ParseExpression(5);
			if (Kind(e) != ev_float) {
				Error("type mismatch for ~");
			}
			return Emit(COMP_F, e);
		}
		if (CheckToken("!")) {
			Advance();
			axVarDef *e = ParseExpression(5);
			axScriptOpcode op;
			switch (Kind(e)) {
			case ev_string: op = NOT_S; break;
			case ev_float: op = NOT_F; break;
			case ev_vector: op = NOT_V; break;
			case ev_entity:
			case ev_object: op = NOT_ENT; break;
			case ev_boolean: op = NOT_BOOL; break;
			case ev_function: Error("Invalid type for !");
			default: Error("type mismatch for !");
			}
			return Emit(op, e);
		}
		if (CheckToken("-")) {
			Advance();
			// A minus right before a literal negates the literal itself and needs no statement.
			// The sign must be changed before ParseConstant, since a finished constant may be
			// shared with other uses.
			if (immediateType == &type_float) {
				immediate._float = -immediate._float;
				return ParseConstant();
			}
			if (immediateType == &type_vector) {
				for (float &component : immediate.vector) {
					component = -component;
				}
				return ParseConstant();
			}
			axVarDef *e = ParseExpression(5);
			if (Kind(e) == ev_float) {
				return Emit(NEG_F, e);
			}
			if (Kind(e) == ev_vector) {
				return Emit(NEG_V, e);
			}
			Error("type mismatch for -");
		}
	}
	if (token.type == TOKEN_NAME && axStr::Compare(token.Text(), "int") == 0) {
		Advance();
		Expect("(");
		axVarDef *e = ParseExpression(2);
		if (Kind(e) != ev_float) {
			Error("type mismatch for int()");
		}
		Expect(")");
		return Emit(INT_F, e);
	}
	if (token.type == TOKEN_NAME && axStr::Compare(token.Text(), "thread") == 0) {
		Advance();
		// The flag is a handshake: the method that emits the thread call clears it. If it is still
		// set afterwards, the expression held no call to start.
		callthread = true;
		ParseExpression(2);
		if (callthread) {
			Error("Invalid thread call");
		}
		program->returnDef->Retype(&type_float);
		return program->returnDef;
	}
	if (!immediateType && CheckToken("(")) {
		Advance();
		axVarDef *e = ParseExpression(7);
		Expect(")");
		return e;
	}
	return ParseOperand();
}

// Each level first parses everything that binds tighter, then lets ParseBinary gather the
// operators of its own priority. Lower numbers bind tighter, and level 0 is a single term.
axVarDef *axCompiler::ParseExpression(int priority) {
	if (priority == 0) {
		return ParseTerm();
	}
	axVarDef *e = ParseExpression(priority - 1);
	// A semicolon ends the expression at each level, so the table search is skipped on the way
	// out.
	if (CheckToken(";")) {
		return e;
	}
	return ParseBinary(priority, e);
}

// Extends e for as long as operators of this priority follow. Looping makes the left-associative
// ones group from the left.
axVarDef *axCompiler::ParseBinary(int priority, axVarDef *e) {
	for (;;) {
		if (priority == 2 && CheckToken("(")) {
			Advance();
			return ParseCall(e);
		}
		// A literal cannot be an operator. Without this check the string "+" would match the
		// operator by its text.
		if (immediateType) {
			return e;
		}
		int op = 0;
		// Finds only the first row with this name and priority. The row for the actual types is
		// chosen later, once the right side is known.
		while (scriptOpcodes[op].name &&
			   (scriptOpcodes[op].priority != priority || axStr::Compare(scriptOpcodes[op].name, token.Text()) != 0)) {
			op++;
		}
		if (!scriptOpcodes[op].name) {
			return e;
		}
		const axScriptOpcodeDef &first = scriptOpcodes[op];
		Advance();
		// An operator with no second operand is postfix and complete at this point.
		if (first.type_b == &def_void) {
			return Emit(static_cast<axScriptOpcode>(op), e);
		}

		const axVarDef *oldContext = basetype;
		// Makes ParseOperand look the next name up as a member of e's class. The old context is
		// put back after the right side, so that it does not affect later names.
		if (first.name[0] == '.' && e->Type() && e->Type()->Inherits(&type_object)) {
			basetype = e->Type()->def;
		}
		axVarDef *e2;
		if (first.rightAssociative) {
			nestingGuard_t guard(*this);
			// In self.x = 3 the left side has already been compiled as a load of x. That load is
			// turned into an address to store through, which must happen before the right side is
			// parsed and adds statements after it.
			if (program->NumStatements() > 0) {
				axScriptStatement &last = program->GetStatement(program->NumStatements() - 1);
				if (last.op >= INDIRECT_F && last.op <= INDIRECT_OBJ && last.c == e) {
					// The member becomes the target: a reference that keeps its
					// own pointed-to type, since inner assignments make others.
					last.op = ADDRESS;
					e->Retype(PointerTo(e->Type()));
				}
			}
			// Parsing at the same priority makes a = b = c group as a = (b = c). The other branch
			// goes one level tighter and leaves the next operator to the loop.
			e2 = ParseExpression(priority);
		} else {
			e2 = ParseExpression(priority - 1);
		}
		basetype = oldContext;

		const int ka = Kind(e);
		const int kb = Kind(e2);
		// For a dot the operand kinds alone do not settle the row, so the kind of the field's
		// value or of the function's result is matched too.
		int kc = 0;
		if (first.name[0] == '.') {
			kc = kb == ev_function ? e2->Type()->ReturnType()->Kind() : e2->Type()->FieldType()->Kind();
		}
		// Rows for one operator must be adjacent in the table: the walk gives up as soon as the
		// name changes.
		for (;;) {
			const axScriptOpcodeDef &row = scriptOpcodes[op];
			if (ka == RowKind(row.type_a) && kb == RowKind(row.type_b) && (kc == 0 || kc == RowKind(row.type_c))) {
				break;
			}
			if (row.priority == 2 && ka == RowKind(row.type_a) && kb == RowKind(row.type_b)) {
				break;
			}
			op++;
			if (!scriptOpcodes[op].name || axStr::Compare(scriptOpcodes[op].name, first.name) != 0) {
				Error("type mismatch for '%s'", first.name);
			}
		}

		if (op == OBJECTCALL || op == EVENTCALL) {
			Expect("(");
			// The matched row does not decide between the two sorts of call; whether the function
			// is bound to an engine event does.
			if (e2->initialized != axVarDef::uninitialized && e2->value.functionPtr->eventdef) {
				e = ParseEventCall(e, e2);
			} else {
				// Self is pushed before the written arguments and fills parameter 0.
				EmitArgument(e, e->Type());
				if (callthread) {
					callthread = false;
					e = EmitCall(OBJTHREAD, e2, 1, type_object.Size(), e);
				} else {
					e = EmitCall(OBJECTCALL, e2, 1, 0, e);
				}
			}
			// Goes round again instead of returning, so that the call's result can be followed by
			// another dot.
			continue;
		}
		if (op == SYSCALL) {
			Expect("(");
			e = ParseSysCall(e2);
			continue;
		}
		if (callthread) {
			Error("Expecting function call after 'thread'");
		}
		// The row matched only a pointer and the right side's kind, so a conversion is chosen here
		// from what the pointer refers to. A float assigned to a boolean member matches STOREP_F
		// and becomes STOREP_FTOBOOL.
		if (ka == ev_pointer && kb != e->Type()->PointerType()->Kind()) {
			const int pointed = e->Type()->PointerType()->Kind();
			if (op == STOREP_F && pointed == ev_boolean) {
				op = STOREP_FTOBOOL;
			} else if (op == STOREP_F && pointed == ev_string) {
				op = STOREP_FTOS;
			} else if (op == STOREP_BOOL && pointed == ev_float) {
				op = STOREP_BOOLTOF;
			} else if (op == STOREP_BOOL && pointed == ev_string) {
				op = STOREP_BTOS;
			} else if (op == STOREP_V && pointed == ev_string) {
				op = STOREP_VTOS;
			} else if (op == STOREP_ENT && pointed == ev_object) {
				op = STOREP_OBJENT;
			} else {
				Error("type mismatch for '%s'", scriptOpcodes[op].name);
			}
		}
		const axScriptOpcode chosen = static_cast<axScriptOpcode>(op);
		// Kept because e is about to become the result, while the class of the target is still
		// needed below.
		const axVarDef *target = e;
		if (scriptOpcodes[op].rightAssociative) {
			e = Emit(chosen, e2, e);
		} else {
			e = Emit(chosen, e, e2);
		}
		// A member of object type accepts an entity, so the statement also names the class the
		// member was declared with.
		if (chosen == STOREP_OBJENT) {
			program->GetStatement(program->NumStatements() - 1).c = target->Type()->PointerType()->def;
		}
		// As in ResolveName, the row's general result type is replaced by the field's own.
		if (kc != 0) {
			e->Retype(e2->Type()->FieldType());
		}
	}
}
