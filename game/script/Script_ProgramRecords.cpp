// axTypeDef and axVarDef: type matching, inheritance, parameters, fields,
// and the built-in types with their definitions.
#include <cstring>

#include "game/script/Script_Program.h"

// Built-in types and their definitions refer to each other; both are plain
// addresses, so the order of construction does not matter.
axTypeDef type_void(ev_void, &def_void, "void", 0, nullptr);
axTypeDef type_scriptevent(ev_scriptevent, &def_scriptevent, "scriptevent", TYPE_SIZE_REF, nullptr);
axTypeDef type_namespace(ev_namespace, &def_namespace, "namespace", TYPE_SIZE_REF, nullptr);
// A string takes its full 128 bytes of script storage in place, unlike the other reference-like
// kinds, which take 4.
axTypeDef type_string(ev_string, &def_string, "string", TYPE_SIZE_STRING, nullptr);
axTypeDef type_float(ev_float, &def_float, "float", TYPE_SIZE_FLOAT, nullptr);
axTypeDef type_vector(ev_vector, &def_vector, "vector", TYPE_SIZE_VECTOR, nullptr);
axTypeDef type_entity(ev_entity, &def_entity, "entity", TYPE_SIZE_REF, nullptr);
axTypeDef type_field(ev_field, &def_field, "field", TYPE_SIZE_REF, nullptr);
// The void type given here fills the return type slot, so a function type copied from this one
// returns void until SetReturnType changes it.
axTypeDef type_function(ev_function, &def_function, "function", TYPE_SIZE_REF, &type_void);
axTypeDef type_virtualfunction(ev_virtualfunction, &def_virtualfunction, "virtual function", TYPE_SIZE_REF, nullptr);
axTypeDef type_pointer(ev_pointer, &def_pointer, "pointer", TYPE_SIZE_REF, nullptr);
// The null last argument ends the superclass chain that Inherits walks, and the size of 4 is that
// of a reference to an object, which AddField relies on.
axTypeDef type_object(ev_object, &def_object, "object", TYPE_SIZE_REF, nullptr);
axTypeDef type_jumpoffset(ev_jumpoffset, &def_jumpoffset, "<jump>", TYPE_SIZE_REF, nullptr);
axTypeDef type_argsize(ev_argsize, &def_argsize, "<argsize>", TYPE_SIZE_REF, nullptr);
axTypeDef type_boolean(ev_boolean, &def_boolean, "boolean", TYPE_SIZE_REF, nullptr);

// These start without a name, so Name() gives an empty string until axVarDefName::Link attaches
// one.
axVarDef def_void(&type_void);
axVarDef def_scriptevent(&type_scriptevent);
axVarDef def_namespace(&type_namespace);
axVarDef def_string(&type_string);
axVarDef def_float(&type_float);
axVarDef def_vector(&type_vector);
axVarDef def_entity(&type_entity);
axVarDef def_field(&type_field);
axVarDef def_function(&type_function);
axVarDef def_virtualfunction(&type_virtualfunction);
axVarDef def_pointer(&type_pointer);
axVarDef def_object(&type_object);
axVarDef def_jumpoffset(&type_jumpoffset);
axVarDef def_argsize(&type_argsize);
axVarDef def_boolean(&type_boolean);

// Weighting each character by its position makes the order of letters count: "ab" gives 97*119 +
// 98*120 = 23303, "ba" gives 23302. The sum is unsigned so that a long name wraps instead of
// overflowing a signed int, and the cast to unsigned char gives bytes above 127 the same key
// whether or not char is signed.
int ScriptNameHashKey(const char *name) {
	uint32_t key = 0;
	for (uint32_t i = 0; name[i]; i++) {
		key += static_cast<uint32_t>(static_cast<unsigned char>(name[i])) * (i + 119);
	}
	return static_cast<int>(key);
}

axTypeDef::axTypeDef(axScriptTypeKind kind, axVarDef *def, const char *name, int size, axTypeDef *aux)
	: def(def), kind(kind), name(name), size(size), auxType(aux) {}

// An object type counts as inheriting from itself. Other kinds are refused first because their
// auxType is not a superclass but, say, a return type or a pointed-to type.
bool axTypeDef::Inherits(const axTypeDef *base) const {
	if (kind != ev_object) {
		return false;
	}
	for (const axTypeDef *t = this; t; t = t->auxType) {
		if (t == base) {
			return true;
		}
	}
	return false;
}

// Compares structure one level deep: the component types must be the very same records, not merely
// alike. Names, sizes, parameter names and the function list are ignored, so two signatures that
// differ in parameter names alone match.
bool axTypeDef::Matches(const axTypeDef &other) const {
	if (this == &other) {
		return true;
	}
	if (kind != other.kind || auxType != other.auxType || parmTypes.Num() != other.parmTypes.Num()) {
		return false;
	}
	for (int i = 0; i < parmTypes.Num(); i++) {
		if (parmTypes[i] != other.parmTypes[i]) {
			return false;
		}
	}
	return true;
}

// Like Matches, but the first parameter may be a subclass of the other's. The test has a
// direction: a signature taking (child, float) matches one taking (base, float), not the reverse.
// Call it on the overriding type.
bool axTypeDef::MatchesOverride(const axTypeDef &other) const {
	if (this == &other) {
		return true;
	}
	if (kind != other.kind || auxType != other.auxType || parmTypes.Num() != other.parmTypes.Num()) {
		return false;
	}
	if (parmTypes.Num() > 0 && !parmTypes[0]->Inherits(other.parmTypes[0])) {
		return false;
	}
	for (int i = 1; i < parmTypes.Num(); i++) {
		if (parmTypes[i] != other.parmTypes[i]) {
			return false;
		}
	}
	return true;
}

void axTypeDef::AddFunctionParm(axTypeDef *parmType, const char *parmName) {
	if (kind != ev_function) {
		throw axCompileError("axTypeDef::AddFunctionParm : tried to add parameter on non-function type");
	}
	// Types and names are parallel lists read by the same index, so both must grow together.
	parmTypes.Append(parmType);
	parmNames.Append(axStr(parmName));
}

// An object type keeps its fields in the parameter lists, and its size grows with each one.
void axTypeDef::AddField(axTypeDef *fieldType, const char *fieldName) {
	if (kind != ev_object) {
		throw axCompileError("axTypeDef::AddField : tried to add field to non-object type");
	}
	parmTypes.Append(fieldType);
	parmNames.Append(axStr(fieldName));
	const axTypeDef *valueType = fieldType->FieldType();
	// A field that refers to an object adds the 4 bytes of a reference, not the size of that
	// object's own fields; a vector field adds 12. The field type must have its value type set
	// beforehand, since it is dereferenced here.
	size += valueType->Inherits(&type_object) ? type_object.Size() : valueType->Size();
}

// One pointer, auxType, serves as superclass, return type, field value type or pointed-to type
// depending on the kind, so each accessor checks the kind before touching it.
axTypeDef *axTypeDef::SuperClass() const {
	if (kind != ev_object) {
		throw axCompileError("axTypeDef::SuperClass : tried to get superclass of a non-object type");
	}
	return auxType;
}

axTypeDef *axTypeDef::ReturnType() const {
	if (kind != ev_function) {
		throw axCompileError("axTypeDef::ReturnType: tried to get return type on non-function type");
	}
	return auxType;
}

void axTypeDef::SetReturnType(axTypeDef *type) {
	if (kind != ev_function) {
		throw axCompileError("axTypeDef::SetReturnType: tried to set return type on non-function type");
	}
	auxType = type;
}

axTypeDef *axTypeDef::FieldType() const {
	if (kind != ev_field) {
		throw axCompileError("axTypeDef::FieldType: tried to get field type on non-field type");
	}
	return auxType;
}

void axTypeDef::SetFieldType(axTypeDef *type) {
	if (kind != ev_field) {
		throw axCompileError("axTypeDef::SetFieldType: tried to set return type on non-function type");
	}
	auxType = type;
}

axTypeDef *axTypeDef::PointerType() const {
	if (kind != ev_pointer) {
		throw axCompileError("axTypeDef::PointerType: tried to get pointer type on non-pointer");
	}
	return auxType;
}

void axTypeDef::SetPointerType(axTypeDef *type) {
	if (kind != ev_pointer) {
		throw axCompileError("axTypeDef::SetPointerType: tried to set type on non-pointer");
	}
	auxType = type;
}

// Finds the record by address, so a function that AddObjectFunction has replaced gives -1.
int axTypeDef::FunctionIndex(const axScriptFunction *func) const {
	for (int i = 0; i < functions.Num(); i++) {
		if (functions[i] == func) {
			return i;
		}
	}
	return -1;
}

// An override takes over the slot of the function it matches, which keeps every other index
// unchanged: adding a match for B to [A, B] gives [A, new B]. A function of the same name whose
// signature does not match gets a slot of its own at the end.
void axTypeDef::AddObjectFunction(const axScriptFunction *func) {
	for (int i = 0; i < functions.Num(); i++) {
		if (axStr::Compare(functions[i]->def->Name(), func->def->Name()) == 0 &&
			func->def->Type()->MatchesOverride(*functions[i]->def->Type())) {
			functions[i] = func;
			return;
		}
	}
	functions.Append(func);
}

size_t axTypeDef::HeapBytes() const {
	size_t bytes = static_cast<size_t>(name.HeapAllocated());
	bytes += static_cast<size_t>(parmTypes.NumAllocated()) * 4;
	bytes += static_cast<size_t>(functions.NumAllocated()) * 4;
	bytes += static_cast<size_t>(parmNames.NumAllocated()) * sizeof(axStr);
	for (int i = 0; i < parmNames.Num(); i++) {
		bytes += static_cast<size_t>(parmNames[i].HeapAllocated());
	}
	return bytes;
}

axVarDef::axVarDef(axTypeDef *type) : typeDef(type) {
	// Clears the whole union, since the 32-bit members may cover less of it than the pointers do.
	std::memset(&value, 0, sizeof(value));
}

// Leaves the name's list before going away, so the name record must still exist at this point.
// What value points to is not freed.
axVarDef::~axVarDef() {
	if (name) {
		name->Unlink(this);
	}
}

const char *axVarDef::Name() const {
	return name ? name->Name() : "";
}

// Builds the name from the outermost scope inward, stopping at def_namespace: x inside f inside
// obj becomes "obj::f::x".
const char *axVarDef::QualifiedName(axStr &out) const {
	if (scope && scope != &def_namespace) {
		axStr outer;
		scope->QualifiedName(outer);
		axStr::Format(out, "%s::%s", outer.Text(), Name());
	} else {
		out = Name();
	}
	return out.Text();
}

// Counts outward from otherScope to the scope holding this definition: 1 if they are the same, 2
// if it is the next one out, and 0 if it is not on the chain.
int axVarDef::ScopeDepth(const axVarDef *otherScope) const {
	int depth = 1;
	for (const axVarDef *s = otherScope; s; s = s->scope, depth++) {
		if (s == scope) {
			return depth;
		}
	}
	return 0;
}

void axVarDef::BindFunction(axScriptFunction *func) {
	value.functionPtr = func;
	initialized = initializedConstant;
}

// Strings, floats, vectors and the 4-byte kinds are written through the pointer in value, which
// must already point to their storage. Functions, virtual functions, jump offsets and argument
// sizes are kept in the union itself.
void axVarDef::StoreValue(const eval_t &v, bool constant) {
	initialized = constant ? initializedConstant : initializedVariable;
	switch (Kind()) {
	case ev_string:
		axStr::Copynz(value.stringPtr, v.stringPtr, MAX_STRING_LEN_SCRIPT);
		break;
	case ev_float:
		std::memcpy(value.floatPtr, &v._float, sizeof(float));
		break;
	case ev_vector:
		std::memcpy(value.vectorPtr, v.vector, 3 * sizeof(float));
		break;
	case ev_function:
		value.functionPtr = v.function;
		break;
	case ev_virtualfunction:
	case ev_jumpoffset:
	case ev_argsize:
		// These three kinds share one assignment because their union members are all int32_t at
		// the same place.
		value.virtualFunction = v._int;
		break;
	case ev_entity:
	case ev_field:
	case ev_pointer:
	case ev_object:
	case ev_boolean:
		// An entity number arrives here too, as _int and entity overlap in eval_t.
		std::memcpy(value.intPtr, &v._int, sizeof(int32_t));
		break;
	// Reached by void, scriptevent and namespace, and by a definition with no type, whose Kind()
	// is ev_void.
	default: {
		char text[1024];
		axStr::snPrintf(text, sizeof(text), "weird type on '%s'", Name());
		throw axCompileError(text);
	}
	}
}

// Does not check the kind, so the caller must know that this is a string definition with storage
// behind it.
void axVarDef::StoreString(const char *text, bool constant) {
	initialized = constant ? initializedConstant : initializedVariable;
	axStr::Copynz(value.stringPtr, text, MAX_STRING_LEN_SCRIPT);
}

// Puts the definition at the front, so GetDefs starts with the newest. The definition must not be
// on another name's list, because its next pointer is overwritten.
void axVarDefName::Link(axVarDef *def) {
	def->name = this;
	def->next = defs;
	defs = def;
}

void axVarDefName::Unlink(axVarDef *def) {
	// Walking the links rather than the nodes lets the head be removed the same way as any later
	// entry.
	for (axVarDef **link = &defs; *link; link = &(*link)->next) {
		if (*link == def) {
			*link = def->next;
			break;
		}
	}
	def->next = nullptr;
	def->name = nullptr;
}

// The constructor depends on this for the starting values of the plain members, so a new one must
// be reset here as well.
void axScriptFunction::Clear() {
	name = "";
	eventdef = nullptr;
	def = nullptr;
	type = nullptr;
	firstStatement = 0;
	numStatements = 0;
	parmTotal = 0;
	locals = 0;
	filenum = 0;
	parmSize.Clear();
}
