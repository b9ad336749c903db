// axProgram: types, definitions and constants with their hashes, function
// records, compile marks and rollback, and compiling files at start-up.
#include "game/script/Script_Program.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/filesystem/FileSystem.h"
#include "game/entities/entity/Entity.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Compiler.h"
#include "game/script/Script_Thread.h"

namespace {

// The lists of types, names, definitions and constants take an entry for
// every one of them in every script: past a few hundred entries they grow by
// half their size, so that many distinct constants cost linear memory.
const int RECORD_LIST_GROWTH_FROM = 256;

// The returned index is what the hashes store and what becomes a definition's num, so an entry
// must keep its place unless these are updated with it.
template <class T> int AppendRecord(axList<T> &list, const T &record) {
	axGrowForAppend(list, RECORD_LIST_GROWTH_FROM);
	return list.Append(record);
}

} // namespace

axProgram::axProgram() : typeHash(4096, 1024), varDefNameHash(1024, 1024), constantHash(16384, 1024) {
	FreeData();
}

axProgram::~axProgram() {
	FreeData();
}

// fmt must hold exactly one %d, for the limit. The exception is caught by CompileText or
// BeginCompile.
void axProgram::LimitError(const char *fmt, int limit) {
	char text[256];
	axStr::snPrintf(text, sizeof(text), fmt, limit);
	throw axCompileError(text);
}

axTypeDef *axProgram::AllocType(axScriptTypeKind kind, axVarDef *def, const char *name, int size, axTypeDef *aux) {
	axTypeDef *type = new axTypeDef(kind, def, name, size, aux);
	typeHash.Add(ScriptNameHashKey(type->Name()), AppendRecord(types, type));
	return type;
}

axTypeDef *axProgram::AllocType(const axTypeDef &type) {
	axTypeDef *copy = new axTypeDef(type);
	typeHash.Add(ScriptNameHashKey(copy->Name()), AppendRecord(types, copy));
	return copy;
}

// A match needs an equal name as well as an equal structure. When nothing matches, a copy is
// stored, so callers may pass a template that lives on their own stack. With allocate false the
// search changes nothing and may return null.
axTypeDef *axProgram::FindOrAddType(const axTypeDef &type, bool allocate) {
	for (int i = typeHash.First(ScriptNameHashKey(type.Name())); i != -1; i = typeHash.Next(i)) {
		axTypeDef *t = types[i];
		if ((t == &type || t->Matches(type)) && axStr::Compare(t->Name(), type.Name()) == 0) {
			return t;
		}
	}
	return allocate ? AllocType(type) : nullptr;
}

axTypeDef *axProgram::FindType(const char *name) const {
	for (int i = typeHash.First(ScriptNameHashKey(name)); i != -1; i = typeHash.Next(i)) {
		if (axStr::Compare(types[i]->Name(), name) == 0) {
			return types[i];
		}
	}
	return nullptr;
}

// Each distinct name has one record, and definitions of that name from every scope are chained on
// it. GetDef later picks among them by scope.
void axProgram::LinkDefName(axVarDef *def, const char *name) {
	const int key = ScriptNameHashKey(name);
	for (int i = varDefNameHash.First(key); i != -1; i = varDefNameHash.Next(i)) {
		if (axStr::Compare(varDefNames[i]->Name(), name) == 0) {
			varDefNames[i]->Link(def);
			return;
		}
	}
	axVarDefName *record = new axVarDefName(name);
	const int index = AppendRecord(varDefNames, record);
	varDefNameHash.Add(key, index);
	record->Link(def);
}

axVarDef *axProgram::GetDefList(const char *name) const {
	const int key = ScriptNameHashKey(name);
	for (int i = varDefNameHash.First(key); i != -1; i = varDefNameHash.Next(i)) {
		if (axStr::Compare(varDefNames[i]->Name(), name) == 0) {
			return varDefNames[i]->GetDefs();
		}
	}
	return nullptr;
}

// num is the definition's index in varDefs; FreeDef renumbers later entries to keep this true.
axVarDef *axProgram::NewVarDef(axTypeDef *type, const char *name, axVarDef *scope) {
	axVarDef *def = new axVarDef(type);
	def->scope = scope;
	def->numUsers = 1;
	def->num = AppendRecord(varDefs, def);
	LinkDefName(def, name);
	return def;
}

uint8_t *axProgram::ReserveGlobals(int bytes) {
	// The total is raised before it is tested, so it stays above the limit when the error is
	// thrown. ReturnToMark allows for that.
	numVariables += bytes;
	if (numVariables > MAX_GLOBALS) {
		char text[256];
		axStr::snPrintf(text, sizeof(text), "Exceeded global memory size (%zd bytes)", static_cast<size_t>(MAX_GLOBALS));
		throw axCompileError(text);
	}
	uint8_t *data = &variables[numVariables - bytes];
	std::memset(data, 0, static_cast<size_t>(bytes));
	return data;
}

// The scope decides where a definition lives: at an offset in an object, at an offset in a
// function's frame, or at an address in global memory. A vector also gets definitions for its
// parts, named with _x, _y and _z, which overlay its own bytes.
axVarDef *axProgram::AllocDef(axTypeDef *type, const char *name, axVarDef *scope, bool constant) {
	axVarDef *def = NewVarDef(type, name, scope);
	const bool vector = type->Kind() == ev_vector || (type->Kind() == ev_field && type->FieldType()->Kind() == ev_vector);
	const bool objectScope = scope->Type()->Inherits(&type_object);
	const bool functionScope = scope->Type()->Kind() == ev_function;
	axStr element;

	if (vector) {
		// An unnamed vector result takes frame space but gets no part definitions. Its scope is
		// used as a function without a test.
		if (axStr::Compare(name, "<RESULT>") == 0) {
			axScriptFunction *func = scope->value.functionPtr;
			def->value.stackOffset = func->locals;
			def->initialized = axVarDef::stackVariable;
			func->locals += type->Size();
		} else if (objectScope) {
			axTypeDef fieldTemplate(ev_field, nullptr, "float field", 0, &type_float);
			axTypeDef *componentType = FindOrAddType(fieldTemplate);
			// An object's size is not raised here, so the vector and its x part both start at the
			// current end of the object. The y and z parts are then moved on from x: with a size
			// of 16 they land at 20 and 24.
			def->value.ptrOffset = scope->Type()->Size();
			axStr::Format(element, "%s_x", name);
			axVarDef *x = AllocDef(componentType, element.Text(), scope, constant);
			axStr::Format(element, "%s_y", name);
			axVarDef *y = AllocDef(componentType, element.Text(), scope, constant);
			y->value.ptrOffset = x->value.ptrOffset + 4;
			axStr::Format(element, "%s_z", name);
			axVarDef *z = AllocDef(componentType, element.Text(), scope, constant);
			z->value.ptrOffset = y->value.ptrOffset + 4;
		} else {
			axTypeDef componentTemplate(ev_float, &def_float, "vector float", 0, nullptr);
			axTypeDef *componentType = FindOrAddType(componentTemplate);
			axStr::Format(element, "%s_x", name);
			// NewVarDef is used for the parts instead of AllocDef, as AllocDef would reserve
			// storage of their own for them.
			axVarDef *x = NewVarDef(componentType, element.Text(), scope);
			axStr::Format(element, "%s_y", name);
			axVarDef *y = NewVarDef(componentType, element.Text(), scope);
			axStr::Format(element, "%s_z", name);
			axVarDef *z = NewVarDef(componentType, element.Text(), scope);
			if (functionScope) {
				axScriptFunction *func = scope->value.functionPtr;
				def->value.stackOffset = func->locals;
				def->initialized = axVarDef::stackVariable;
				func->locals += type->Size();
				// With locals at 8, the vector and x lie at 8, y at 12 and z at 16. The frame
				// grows once, by the vector's size.
				x->value.stackOffset = def->value.stackOffset;
				y->value.stackOffset = def->value.stackOffset + 4;
				z->value.stackOffset = def->value.stackOffset + 8;
			} else {
				def->value.bytePtr = ReserveGlobals(type->Size());
				x->value.bytePtr = def->value.bytePtr;
				y->value.bytePtr = def->value.bytePtr + 4;
				z->value.bytePtr = def->value.bytePtr + 8;
			}
			// The parts must carry the vector's storage kind, since ResolveCode reads it to tell a
			// frame offset from an address.
			x->initialized = y->initialized = z->initialized = def->initialized;
		}
	} else if (objectScope) {
		def->value.ptrOffset = scope->Type()->Size();
	} else if (functionScope) {
		axScriptFunction *func = scope->value.functionPtr;
		def->value.stackOffset = func->locals;
		def->initialized = axVarDef::stackVariable;
		// A variable of an object type holds a reference, so it takes the size of type_object and
		// not that of its full class.
		func->locals += type->Inherits(&type_object) ? type_object.Size() : type->Size();
	} else {
		def->value.bytePtr = ReserveGlobals(type->Size());
	}
	return def;
}

namespace {

// Both tests are needed: a named definition can be an initialized constant too, but only the
// unnamed ones are indexed for sharing.
bool IsConstant(const axVarDef *def) {
	return def->initialized == axVarDef::initializedConstant && axStr::Compare(def->Name(), "<IMMEDIATE>") == 0;
}

// Equal floats get equal words: both zeros are one value.
uint32_t FloatKeyWord(float f) {
	// Positive and negative zero compare equal but differ in their sign bit, so copying the bits
	// would give one value two keys.
	uint32_t word = 0;
	if (f != 0.0f) {
		std::memcpy(&word, &f, sizeof(word));
	}
	return word;
}

} // namespace

// The key is built from the type's address, so it holds only within this run. Different constants
// can share a key, and a lookup must still compare the values themselves.
int axProgram::ConstantKey(const axTypeDef *type, const eval_t &value, const char *text) {
	uint32_t key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(type) >> 4);
	switch (type->Kind()) {
	case ev_string:
		key += static_cast<uint32_t>(ScriptNameHashKey(text));
		break;
	case ev_float:
		// The word of 1.0 is 0x3F800000 and that of 2.0 is 0x40000000. Times 31, both still have
		// 23 zero bits at the low end, so without the mixing below they would fall into the same
		// chain.
		key += FloatKeyWord(value._float) * 31u;
		break;
	case ev_vector:
		// Different factors keep the order of the parts in the key, so (1, 0, 0) and (0, 1, 0)
		// don't collide by design.
		key += FloatKeyWord(value.vector[0]) * 31u + FloatKeyWord(value.vector[1]) * 37u +
			FloatKeyWord(value.vector[2]) * 41u;
		break;
	default:
		key += static_cast<uint32_t>(value._int) * 31u;
		break;
	}
	// Float words differ mostly in their high bits; the hash masks the low ones.
	key ^= key >> 16;
	key *= 0x85EBCA6Bu;
	key ^= key >> 13;
	key *= 0xC2B2AE35u;
	key ^= key >> 16;
	return static_cast<int>(key);
}

// Gathers the value back from the definition's storage and passes it to the other overload, so a
// stored constant gets the key its value gives. The value must be in place before the constant is
// indexed and must not change afterwards, or FreeDef will search the wrong chain.
int axProgram::ConstantKey(const axVarDef *def) {
	eval_t value;
	std::memset(&value, 0, sizeof(value));
	switch (def->Kind()) {
	case ev_string:
		return ConstantKey(def->Type(), value, def->value.stringPtr);
	case ev_float:
		std::memcpy(&value._float, def->value.floatPtr, sizeof(float));
		break;
	case ev_vector:
		std::memcpy(value.vector, def->value.vectorPtr, 3 * sizeof(float));
		break;
	case ev_entity:
	case ev_field:
		std::memcpy(&value._int, def->value.intPtr, sizeof(int32_t));
		break;
	default:
		value._int = def->value.virtualFunction;
		break;
	}
	return ConstantKey(def->Type(), value, "");
}

void axProgram::IndexConstant(axVarDef *def) {
	constantHash.Add(ConstantKey(def), AppendRecord(constants, def));
}

// Rebuilding from varDefs also drops the null entries that FreeDef leaves, and gives each constant
// a new index.
void axProgram::ReindexConstants() {
	constants.Clear();
	constantHash.Free();
	for (int i = 0; i < varDefs.Num(); i++) {
		if (IsConstant(varDefs[i])) {
			IndexConstant(varDefs[i]);
		}
	}
}

// The constant is taken out of the index first, while its type and value can still be read to find
// its key.
void axProgram::FreeDef(axVarDef *def, const axVarDef *scope) {
	if (IsConstant(def)) {
		const int key = ConstantKey(def);
		for (int i = constantHash.First(key); i != -1; i = constantHash.Next(i)) {
			if (constants[i] == def) {
				// The entry is emptied, not removed, because removal would shift the later entries
				// away from the indices in the hash. Code that walks constants must expect null.
				constants[i] = nullptr;
				break;
			}
		}
	}
	if (def->Type()->Kind() == ev_vector) {
		axStr element;
		static const char *const formats[3] = {"%s_x", "%s_y", "%s_z"};
		for (const char *format : formats) {
			axStr::Format(element, format, def->Name());
			// The parts are found by name in the scope given, so the caller must pass the scope
			// the vector was made in. A part that doesn't exist is passed over, as with an unnamed
			// result.
			axVarDef *component = GetDef(nullptr, element.Text(), scope);
			if (component) {
				FreeDef(component, scope);
			}
		}
	}
	// The number is read only now, since freeing the parts may have shifted this definition and
	// changed it.
	const int index = def->num;
	varDefs.RemoveIndex(index);
	// Everything behind the gap moved down by one: if number 7 goes, the old 8 becomes 7. The cost
	// grows with the number of later definitions.
	for (int i = index; i < varDefs.Num(); i++) {
		varDefs[i]->num = i;
	}
	delete def;
}

axVarDef *axProgram::ReuseResultDef(
	axTypeDef *type, const char *name, axVarDef *scope, const axVarDef *a, const axVarDef *b) {
	for (axVarDef *def = GetDefList(name); def; def = def->Next()) {
		// The operands a and b are passed over, so that a result is not written on top of a value
		// the same operation reads.
		if (def == a || def == b) {
			continue;
		}
		// A new definition starts with one user, so it is not handed out again until its count has
		// been raised.
		if (def->Type() == type && def->scope == scope && def->numUsers > 1) {
			return def;
		}
	}
	return AllocDef(type, name, scope, false);
}

// A definition in a namespace is visible from the scopes that ScopeDepth finds inside it, and the
// one with the smallest depth wins. A definition in any other scope must match that scope exactly.
// With a null scope, definitions in namespaces are skipped.
axVarDef *axProgram::GetDef(const axTypeDef *type, const char *name, const axVarDef *scope) const {
	axVarDef *best = nullptr;
	int bestDepth = 0;
	for (axVarDef *def = GetDefList(name); def; def = def->Next()) {
		int depth;
		if (def->scope->Type()->Kind() == ev_namespace) {
			if (!scope) {
				continue;
			}
			depth = def->ScopeDepth(scope);
			if (depth == 0) {
				continue;
			}
		} else if (def->scope == scope) {
			depth = 1;
		} else {
			continue;
		}
		if (!best || depth < bestDepth) {
			best = def;
			bestDepth = depth;
		}
	}
	// The type plays no part in the choice, it is only checked on the winner. A mismatch throws
	// instead of returning null; callers that accept any type pass null.
	if (best && type && best->Type() != type) {
		char text[1024];
		axStr::snPrintf(text, sizeof(text), "Type mismatch on redeclaration of %s", name);
		throw axCompileError(text);
	}
	return best;
}

axScriptFunction &axProgram::AllocFunction(axVarDef *def) {
	if (numFunctions >= MAX_FUNCS) {
		LimitError("Exceeded maximum allowed number of functions (%d)", MAX_FUNCS);
	}
	// The records sit in a fixed array, so references to them stay valid as more are added, and
	// ChangingFunction can get an index by subtracting pointers.
	axScriptFunction &func = functions[numFunctions++];
	func.eventdef = nullptr;
	func.def = def;
	func.type = def->Type();
	// Zero means not yet defined, which CheckDefined relies on. No function can begin there,
	// because BeginCompile takes statement 0.
	func.firstStatement = 0;
	func.numStatements = 0;
	func.parmTotal = 0;
	func.locals = 0;
	func.filenum = filenum;
	func.parmSize.SetNum(0);
	def->QualifiedName(func.name);
	def->BindFunction(&func);
	return func;
}

axScriptStatement *axProgram::AllocStatement() {
	if (numStatements >= MAX_STATEMENTS) {
		LimitError("Exceeded maximum allowed number of statements (%d)", MAX_STATEMENTS);
	}
	// Statement slots are used again after a rollback or restart, so the resolved code of the
	// slot's former statement must be dropped here.
	code[numStatements].op = UNRESOLVED_CODE;
	axScriptStatement *statement = &statements[numStatements++];
	statement->flags = 0;
	return statement;
}

// A definition's storage does not move once made: a stack variable keeps its
// offset and a global its address, and a jump's constant keeps its value.
const axScriptCode &axProgram::ResolveCode(int i) {
	const axScriptStatement &st = statements[i];
	axScriptCode &c = code[i];
	const axVarDef *const operands[3] = {st.a, st.b, st.c};
	for (int k = 0; k < 3; k++) {
		const axVarDef *def = operands[k];
		// This flag tells whether the operand is an offset into the running frame or an address or
		// jump distance that can be used as it is.
		c.inFrame[k] = def && def->initialized == axVarDef::stackVariable;
		if (!def) {
			c.operand[k] = 0;
		} else if (c.inFrame[k]) {
			c.operand[k] = static_cast<uintptr_t>(def->value.stackOffset);
		} else if (def->Kind() == ev_jumpoffset) {
			// The detour through intptr_t widens the sign: a jump of -3 still reads as -3 when the
			// operand is cast back to a signed type of pointer size.
			c.operand[k] = static_cast<uintptr_t>(static_cast<intptr_t>(def->value.jumpOffset));
		} else {
			c.operand[k] = reinterpret_cast<uintptr_t>(def->value.bytePtr);
		}
	}
	// Any number past the opcodes stays a bad opcode.
	c.op = st.op < UNRESOLVED_CODE ? st.op : UNRESOLVED_CODE - 1;
	return c;
}

// Accepts names qualified with "::". For "a::b::f" it finds a in the global namespace, b in a,
// then f in b. If a part is no namespace, such as an object type, the walk stops and all the
// remaining text is looked up as one name inside it. Functions tied to an event give null.
const axScriptFunction *axProgram::FindFunction(const char *name) const {
	const axVarDef *scope = &def_namespace;
	const axStr text(name);
	const char *position = text.Text();
	for (const char *sep = std::strstr(position, "::"); sep; sep = std::strstr(position, "::")) {
		const int start = static_cast<int>(position - text.Text());
		const axStr part = text.Mid(start, static_cast<int>(sep - position));
		const axVarDef *found = GetDef(nullptr, part.Text(), scope);
		if (!found) {
			return nullptr;
		}
		position = sep + 2;
		scope = found;
		if (found->Kind() != ev_namespace) {
			break;
		}
	}
	const axVarDef *def = GetDef(nullptr, position, scope);
	if (!def || def->Kind() != ev_function || def->value.functionPtr->eventdef) {
		return nullptr;
	}
	return def->value.functionPtr;
}

const axScriptFunction *axProgram::FindFunction(const char *name, const axTypeDef *type) const {
	// The search climbs from the type through its superclasses and ends before the base object
	// type. The nearest definition of the name decides: if it is no function the answer is null,
	// even if a superclass has a function of that name. Unlike the lookup by name alone, this one
	// can return an event function.
	for (const axTypeDef *t = type; t && t->def != &def_object; t = t->SuperClass()) {
		const axVarDef *def = GetDef(nullptr, name, t->def);
		if (def) {
			return def->Kind() == ev_function ? def->value.functionPtr : nullptr;
		}
	}
	return nullptr;
}

void axProgram::SetEntity(const char *name, const axEntity *ent) {
	axStr defName("$");
	defName += name;
	axVarDef *def = GetDef(&type_entity, defName.Text(), &def_namespace);
	// A script that never mentions the entity has no such definition, and then nothing is stored.
	// A stack variable is left out because its value is an offset, not an address to write to.
	if (def && def->initialized != axVarDef::stackVariable) {
		// Entities are stored as their number plus one, so that 0 can mean no entity: entity 0 is
		// stored as 1.
		const int32_t value = ent ? ent->entityNumber + 1 : 0;
		std::memcpy(def->value.intPtr, &value, sizeof(value));
	}
}

void axProgram::ReturnEntity(const axEntity *ent) {
	const int32_t value = ent ? ent->entityNumber + 1 : 0;
	// The return slot is a vector, and the entity's value takes its first four bytes.
	std::memcpy(returnDef->value.intPtr, &value, sizeof(value));
}

// Sources are named by their game paths, as the file list keeps them.
int axProgram::FileNumber(const char *name) {
	// Repeated calls for the current file skip the search. TruncateTo clears filename for this
	// reason, as the remembered number may belong to an entry it removed.
	if (axStr::Compare(filename.Text(), name) == 0) {
		return filenum;
	}
	int index = -1;
	for (int i = 0; i < fileList.Num(); i++) {
		if (axStr::Compare(fileList[i].Text(), name) == 0) {
			index = i;
			break;
		}
	}
	if (index < 0) {
		index = fileList.Append(name);
	}
	filenum = index;
	filename = name;
	return filenum;
}

// Only counts are taken here, which is enough to drop new records. Older records are copied one at
// a time by ChangingFunction and ChangingType, when they are about to change.
void axProgram::TakeMark(compileMark_t &mark) const {
	mark.numFunctions = numFunctions;
	mark.numStatements = numStatements;
	mark.numTypes = types.Num();
	mark.numDefs = varDefs.Num();
	mark.numFiles = fileList.Num();
	mark.numVariables = numVariables;
}

// Reads consoleMark without a test, so a mark must be in use.
bool axProgram::MadeSinceMark(const axTypeDef *type) const {
	for (int i = consoleMark->numTypes; i < types.Num(); i++) {
		if (types[i] == type) {
			return true;
		}
	}
	return false;
}

// Must be called before the record is altered. Only the first call for a function stores a copy,
// so the copy is the state at the mark and not a half-changed one. Functions newer than the mark
// need none, because truncating clears them.
void axProgram::ChangingFunction(axScriptFunction *func) {
	const int index = static_cast<int>(func - functions);
	if (!consoleMark || index < 0 || index >= consoleMark->numFunctions ||
		consoleMark->functionIndices.FindIndex(index) >= 0) {
		return;
	}
	consoleMark->functionIndices.Append(index);
	consoleMark->functions.Append(*func);
}

// Follows the same rule as ChangingFunction: call it before the change, and the first copy counts.
// Only def and functions are kept, so a change to any other member of an older type would not be
// taken back.
void axProgram::ChangingType(axTypeDef *type) {
	if (!consoleMark || MadeSinceMark(type)) {
		return;
	}
	for (int i = 0; i < consoleMark->types.Num(); i++) {
		if (consoleMark->types[i].type == type) {
			return;
		}
	}
	consoleMark->types.Append({type, type->def, type->functions});
}

void axProgram::TruncateTo(int numTypesKept, int numDefsKept, int numFunctionsKept, int numStatementsKept, int numFilesKept) {
	for (int i = types.Num() - 1; i >= numTypesKept; i--) {
		delete types[i];
	}
	types.SetNum(numTypesKept);
	// The hash stores list indices and still refers to the removed types, so it is rebuilt from
	// those that remain.
	typeHash.Free();
	for (int i = 0; i < types.Num(); i++) {
		typeHash.Add(ScriptNameHashKey(types[i]->Name()), i);
	}
	// Working from the end leaves the kept definitions at their places, so none needs a new
	// number.
	for (int i = varDefs.Num() - 1; i >= numDefsKept; i--) {
		delete varDefs[i];
	}
	varDefs.SetNum(numDefsKept);
	for (int i = numFunctionsKept; i < numFunctions; i++) {
		functions[i].Clear();
	}
	numFunctions = numFunctionsKept;
	numStatements = numStatementsKept;
	fileList.SetNum(numFilesKept);
	filename = "";
	// This has to follow the shortening of varDefs, from which the constants are collected again.
	ReindexConstants();
}

// A console text that failed is taken back whole: what it changed of older
// records too, so that no function points into statements that are gone.
void axProgram::ReturnToMark(const compileMark_t &mark) {
	TruncateTo(mark.numTypes, mark.numDefs, mark.numFunctions, mark.numStatements, mark.numFiles);
	// The saved functions all have indices below the mark's count, so their slots survived the
	// truncation and can be overwritten with the copies.
	for (int i = 0; i < mark.functionIndices.Num(); i++) {
		functions[mark.functionIndices[i]] = mark.functions[i];
	}
	for (int i = 0; i < mark.types.Num(); i++) {
		mark.types[i].type->def = mark.types[i].def;
		mark.types[i].type->functions = mark.types[i].functions;
	}
	if (numVariables > mark.numVariables) {
		// The count can exceed the array after a failed reservation. With a limit of 1000 and 990
		// bytes used, a request for 20 leaves 1010, and the clearing must stop at 1000.
		std::memset(&variables[mark.numVariables], 0,
			static_cast<size_t>((numVariables > MAX_GLOBALS ? MAX_GLOBALS : numVariables) - mark.numVariables));
	}
	numVariables = mark.numVariables;
}

void axProgram::CheckDefined(int firstDef) const {
	axStr name;
	for (int i = firstDef; i < varDefs.Num(); i++) {
		const axVarDef *def = varDefs[i];
		if (def->Kind() != ev_function) {
			continue;
		}
		// Only functions that belong to a namespace or an object need a body. Definitions of
		// function type in other scopes, such as a parameter, are passed over.
		if (def->scope->Kind() != ev_namespace && !def->scope->Type()->Inherits(&type_object)) {
			continue;
		}
		const axScriptFunction *func = def->value.functionPtr;
		if (!func->eventdef && func->firstStatement == 0) {
			char message[1024];
			axStr::snPrintf(message, sizeof(message), "function %s was not defined\n", def->QualifiedName(name));
			throw axCompileError(message);
		}
	}
}

// A failed console text is rolled back, printed and answered with false, so the game goes on. Any
// other failure goes to gameLocal.Error.
bool axProgram::CompileText(const char *source, const char *text, bool console) {
	compileMark_t mark;
	if (console) {
		TakeMark(mark);
	}
	// Only while this text compiles.
	struct markInUse_t {
		compileMark_t *&slot;
		// The mark is a local of this call, so the pointer to it must be cleared on every way out,
		// including an exception.
		~markInUse_t() { slot = nullptr; }
	} inUse{consoleMark};
	consoleMark = console ? &mark : nullptr;

	axCompiler compiler(this);
	// The file is numbered after the mark is taken, so a failed console text loses its entry too,
	// and before compiling, because AllocFunction stamps the current number on each function.
	FileNumber(source);
	try {
		compiler.CompileSource(text, source, console);
		// Everything older was checked when it compiled: a console line is
		// checked for what it declared.
		CheckDefined(console ? mark.numDefs : 0);
	} catch (const axCompileError &err) {
		if (console) {
			ReturnToMark(mark);
			gameLocal.Printf("%s\n", err.GetError());
			return false;
		}
		gameLocal.Error("%s\n", err.GetError());
	}
	if (console) {
		consoleTexts.Append(text);
	} else {
		CompileStats();
	}
	return true;
}

void axProgram::CompileFile(const char *file) {
	void *buffer = nullptr;
	if (!axLib::fileSystem || axLib::fileSystem->ReadFile(file, &buffer) < 0 || !buffer) {
		gameLocal.Error("Couldn't load %s\n", file);
	}
	// The text is copied first: a compile error leaves through an exception.
	const axStr text(static_cast<const char *>(buffer));
	axLib::fileSystem->FreeFile(buffer);
	const bool result = CompileText(file, text.Text(), false);
	// FinishCompile empties this list, so after start-up it names only the files compiled since
	// then.
	laterFiles.Append(file);
	if (g_disasm.GetBool()) {
		DisassembleStatements();
	}
	if (!result) {
		gameLocal.Error("Compile failed in file %s.", file);
	}
}

// The name serves twice, as the source name in the file list and as the function to look up
// afterwards. If the text defines no function of that name, the result is null.
const axScriptFunction *axProgram::CompileFunction(const char *functionName, const char *text) {
	const bool result = CompileText(functionName, text, false);
	if (g_disasm.GetBool()) {
		DisassembleStatements();
	}
	if (!result) {
		gameLocal.Error("Compile failed.");
	}
	return FindFunction(functionName);
}

void axProgram::BeginCompile() {
	FreeData();
	try {
		// Statement 0 is taken and zeroed before anything compiles, which frees the number 0 to
		// mean that a function has no body.
		axScriptStatement *statement = AllocStatement();
		std::memset(statement, 0, sizeof(*statement));
		// Both return slots have the same name and scope and differ only in type, so they are
		// reached through these pointers and not by name.
		returnDef = AllocDef(&type_vector, "<RETURN>", &def_namespace, false);
		returnStringDef = AllocDef(&type_string, "<RETURN>", &def_namespace, false);
		sysDef = AllocDef(&type_void, "sys", &def_namespace, true);
	} catch (const axCompileError &err) {
		gameLocal.Error("%s", err.GetError());
	}
}

// Notes the sizes of the lists and copies the globals as the start-up scripts left them. Restart
// goes back to exactly this point without compiling anything again, so all start-up compiling must
// come before it.
void axProgram::FinishCompile() {
	top_functions = numFunctions;
	top_statements = numStatements;
	top_types = types.Num();
	top_defs = varDefs.Num();
	top_files = fileList.Num();
	laterFiles.Clear();
	consoleTexts.Clear();
	numVariableDefaults = numVariables;
	std::memcpy(variableDefaults, variables, static_cast<size_t>(numVariables));
}

void axProgram::Startup(const char *defaultScript) {
	gameLocal.Printf("Initializing scripts\n");
	axThread::Restart();
	BeginCompile();
	if (defaultScript && defaultScript[0]) {
		CompileFile(defaultScript);
	}
	FinishCompile();
}

void axProgram::Restart() {
	axThread::Restart();
	TruncateTo(top_types, top_defs, top_functions, top_statements, top_files);
	laterFiles.Clear();
	consoleTexts.Clear();
	numVariables = numVariableDefaults;
	// Bytes beyond the defaults keep what they held, which does no harm to later definitions
	// because ReserveGlobals zeroes memory as it hands it out.
	std::memcpy(variables, variableDefaults, static_cast<size_t>(numVariableDefaults));
}

// Used by the constructor, the destructor and BeginCompile, so it has to work on a program that is
// already empty.
void axProgram::FreeData() {
	for (int i = varDefs.Num() - 1; i >= 0; i--) {
		delete varDefs[i];
	}
	varDefs.Clear();
	for (int i = 0; i < varDefNames.Num(); i++) {
		delete varDefNames[i];
	}
	varDefNames.Clear();
	varDefNameHash.Free();
	constants.Clear();
	constantHash.Free();
	returnDef = nullptr;
	returnStringDef = nullptr;
	sysDef = nullptr;
	for (int i = 0; i < types.Num(); i++) {
		delete types[i];
	}
	types.Clear();
	typeHash.Free();
	filenum = 0;
	numVariables = 0;
	std::memset(variables, 0, sizeof(variables));
	// The loop needs the old count, so numFunctions may be reset only after it.
	for (int i = 0; i < numFunctions; i++) {
		functions[i].Clear();
	}
	filename = "";
	fileList.Clear();
	laterFiles.Clear();
	consoleTexts.Clear();
	numStatements = 0;
	numFunctions = 0;
	top_functions = 0;
	top_statements = 0;
	top_types = 0;
	top_defs = 0;
	top_files = 0;
}
