// axProgram, axTypeDef, axVarDef and axScriptFunction: the compiled
// script's records and the statements the interpreter runs.
#ifndef VORN3_GAME_SCRIPT_SCRIPT_PROGRAM_H
#define VORN3_GAME_SCRIPT_SCRIPT_PROGRAM_H

#include <cstdint>

#include "lib/core/Exception.h"
#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axEventDef;
class axEntity;
class axVarDef;
class axVarDefName;
class axScriptFunction;
class axFile;
class axSaveGame;
class axRestoreGame;
class axScriptWordMap;

enum axScriptTypeKind : int32_t {
	ev_void = 0,
	ev_scriptevent,
	ev_namespace,
	ev_string,
	ev_float,
	ev_vector,
	ev_entity,
	ev_field,
	ev_function,
	ev_virtualfunction,
	ev_pointer,
	ev_object,
	ev_jumpoffset,
	ev_argsize,
	ev_boolean
};

const int MAX_STRING_LEN_SCRIPT = 128;

// Sizes a script sees; they are the same on every host.
const int TYPE_SIZE_FLOAT = 4;
const int TYPE_SIZE_VECTOR = 12;
const int TYPE_SIZE_STRING = MAX_STRING_LEN_SCRIPT;
const int TYPE_SIZE_REF = 4;

class axTypeDef {
public:
	axTypeDef(axScriptTypeKind kind, axVarDef *def, const char *name, int size, axTypeDef *aux);
	axTypeDef(const axTypeDef &other) = default;
	axTypeDef &operator=(const axTypeDef &other) = default;

	axScriptTypeKind Kind() const { return kind; }
	const char *Name() const { return name.Text(); }
	int Size() const { return size; }
	void Rename(const char *newName) { name = newName; }

	bool Inherits(const axTypeDef *base) const;
	bool Matches(const axTypeDef &other) const;
	bool MatchesOverride(const axTypeDef &other) const;

	void AddFunctionParm(axTypeDef *parmType, const char *parmName);
	void AddField(axTypeDef *fieldType, const char *fieldName);

	axTypeDef *SuperClass() const;
	axTypeDef *ReturnType() const;
	void SetReturnType(axTypeDef *type);
	axTypeDef *FieldType() const;
	void SetFieldType(axTypeDef *type);
	axTypeDef *PointerType() const;
	void SetPointerType(axTypeDef *type);

	int NumParameters() const { return parmTypes.Num(); }
	axTypeDef *GetParmType(int i) const { return parmTypes[i]; }
	const char *ParmName(int i) const { return parmNames[i].Text(); }

	int FunctionCount() const { return functions.Num(); }
	const axScriptFunction *FunctionAt(int i) const { return functions[i]; }
	int FunctionIndex(const axScriptFunction *func) const;
	void AddObjectFunction(const axScriptFunction *func);

	size_t HeapBytes() const;

	axVarDef *def;

private:
	friend class axProgram;

	axScriptTypeKind kind;
	axStr name;
	int size;
	axTypeDef *auxType;
	axList<axTypeDef *> parmTypes;
	axStrList parmNames;
	axList<const axScriptFunction *> functions;
};

// What a definition's value field holds. It carries addresses, so it is as
// wide as a pointer; every size a script sees stays 4, 12 or 128 bytes.
union varEval_t {
	uint8_t *bytePtr;
	float *floatPtr;
	float *vectorPtr;
	char *stringPtr;
	int32_t *intPtr;
	axScriptFunction *functionPtr;
	int32_t virtualFunction;
	int32_t jumpOffset;
	int32_t stackOffset;
	int32_t argSize;
	int32_t ptrOffset;
};

// An immediate value handed to StoreValue.
union eval_t {
	const char *stringPtr;
	float _float;
	float vector[3];
	axScriptFunction *function;
	int32_t _int;
	int32_t entity;
};

class axVarDef {
public:
	enum initialized_t { uninitialized = 0, initializedVariable, initializedConstant, stackVariable };

	explicit axVarDef(axTypeDef *type = nullptr);
	~axVarDef();
	axVarDef(const axVarDef &) = delete;
	axVarDef &operator=(const axVarDef &) = delete;

	int num = 0;
	varEval_t value;
	axVarDef *scope = nullptr;
	int numUsers = 0;
	initialized_t initialized = uninitialized;

	void Retype(axTypeDef *type) { typeDef = type; }
	axTypeDef *Type() const { return typeDef; }
	axScriptTypeKind Kind() const { return typeDef ? typeDef->Kind() : ev_void; }
	const char *Name() const;
	const char *QualifiedName(axStr &out) const;
	axStr QualifiedName() const {
		axStr out;
		QualifiedName(out);
		return out;
	}
	int ScopeDepth(const axVarDef *otherScope) const;
	void BindFunction(axScriptFunction *func);
	void StoreValue(const eval_t &value, bool constant);
	void StoreString(const char *text, bool constant);
	// The operand text of a disassembled statement.
	void Describe(axFile *file, int instructionPointer) const;

private:
	friend class axVarDefName;
	axTypeDef *typeDef;
	axVarDefName *name = nullptr;
	axVarDef *next = nullptr;

public:
	axVarDef *Next() const { return next; }
};

class axVarDefName {
public:
	explicit axVarDefName(const char *n) : name(n) {}
	const char *Name() const { return name.Text(); }
	axVarDef *GetDefs() const { return defs; }
	void Link(axVarDef *def);
	void Unlink(axVarDef *def);

private:
	axStr name;
	axVarDef *defs = nullptr;
};

class axScriptFunction {
public:
	axScriptFunction() { Clear(); }
	const char *Name() const { return name.Text(); }
	void Clear();

	axStr name;
	const axEventDef *eventdef;
	axVarDef *def;
	const axTypeDef *type;
	int firstStatement;
	int numStatements;
	int parmTotal;
	int locals;
	int filenum;
	axList<int> parmSize;
};

struct axScriptStatement {
	uint16_t op;
	uint16_t flags;
	uint16_t linenumber;
	uint16_t file;
	axVarDef *a;
	axVarDef *b;
	axVarDef *c;
};

// A statement as the interpreter runs it: the opcode, and for each operand
// where its value lives, an offset into the running function's frame or an
// address in the globals (a jump offset kept as it is). Taken from the
// definitions when the statement first runs; a statement handed out for
// change is taken again on its next run.
struct axScriptCode {
	uint16_t op;
	uint8_t inFrame[3];
	uintptr_t operand[3];
};

// The opcode of a statement not taken yet: just past every opcode, so that
// the interpreter's dispatch stays one table.
const uint16_t UNRESOLVED_CODE = 128;

// The key of a name in the program's name hash.
int ScriptNameHashKey(const char *name);

// Built-in types and definitions, one per kind.
extern axTypeDef type_void, type_scriptevent, type_namespace, type_string, type_float, type_vector, type_entity,
	type_field, type_function, type_virtualfunction, type_pointer, type_object, type_jumpoffset, type_argsize,
	type_boolean;
extern axVarDef def_void, def_scriptevent, def_namespace, def_string, def_float, def_vector, def_entity, def_field,
	def_function, def_virtualfunction, def_pointer, def_object, def_jumpoffset, def_argsize, def_boolean;

// The source name of script text typed at the console.
const char *const SCRIPT_CONSOLE_SOURCE = "console";

const int MAX_GLOBALS = 296608;
const int MAX_FUNCS = 3072;
const int MAX_STATEMENTS = 81920;

// The one compiled script program.
class axProgram {
public:
	axProgram();
	~axProgram();
	axProgram(const axProgram &) = delete;
	axProgram &operator=(const axProgram &) = delete;

	void Startup(const char *defaultScript);
	void Restart();
	void FreeData();
	void BeginCompile();
	void FinishCompile();

	bool CompileText(const char *source, const char *text, bool console);
	void CompileFile(const char *filename);
	const axScriptFunction *CompileFunction(const char *functionName, const char *text);
	int FileNumber(const char *name);

	axTypeDef *AllocType(axScriptTypeKind kind, axVarDef *def, const char *name, int size, axTypeDef *aux);
	axTypeDef *AllocType(const axTypeDef &type);
	axTypeDef *FindOrAddType(const axTypeDef &type, bool allocate = true);
	axTypeDef *FindType(const char *name) const;

	axVarDef *AllocDef(axTypeDef *type, const char *name, axVarDef *scope, bool constant);
	axVarDef *NewVarDef(axTypeDef *type, const char *name, axVarDef *scope);
	void LinkDefName(axVarDef *def, const char *name);
	void FreeDef(axVarDef *def, const axVarDef *scope);
	axVarDef *ReuseResultDef(axTypeDef *type, const char *name, axVarDef *scope, const axVarDef *a, const axVarDef *b);
	axVarDef *GetDefList(const char *name) const;
	axVarDef *GetDef(const axTypeDef *type, const char *name, const axVarDef *scope) const;

	axScriptFunction &AllocFunction(axVarDef *def);
	// The compiler announces every change of a function record or a type it
	// did not make itself (a prototype it defines, a shared signature it
	// names, an object class it adds a function to).
	void ChangingFunction(axScriptFunction *func);
	void ChangingType(axTypeDef *type);
	axScriptStatement *AllocStatement();
	uint8_t *ReserveGlobals(int bytes);

	const axScriptFunction *FindFunction(const char *name) const;
	const axScriptFunction *FindFunction(const char *name, const axTypeDef *type) const;

	// Constants ("<IMMEDIATE>") by type and value, newest first, so that
	// finding one does not walk every constant of the program.
	static int ConstantKey(const axTypeDef *type, const eval_t &value, const char *text);
	void IndexConstant(axVarDef *def);
	int FirstConstant(int key) const { return constantHash.First(key); }
	int NextConstant(int index) const { return constantHash.Next(index); }
	axVarDef *ConstantAt(int index) const { return constants[index]; }

	void SetEntity(const char *name, const axEntity *ent);
	void ReturnEntity(const axEntity *ent);

	// The report of what the program holds, after every compile that is not
	// console text.
	void CompileStats();
	// Writes every function's statements to "script/disasm.txt".
	void DisassembleStatements();
	void Disassemble(axFile *file, int instructionPointer) const;

	// The script state of a saved game: the files and the console texts
	// compiled after start-up, the global bytes that differ from their
	// start-up values, and a checksum of the statements.
	void Save(axSaveGame *savefile) const;
	bool Restore(axRestoreGame *savefile);
	int32_t Checksum(bool oldSave) const;

	int NumStatements() const { return numStatements; }
	int NumFunctions() const { return numFunctions; }
	int NumTypes() const { return types.Num(); }
	int NumDefs() const { return varDefs.Num(); }
	int NumFiles() const { return fileList.Num(); }
	int GlobalSize() const { return numVariables; }
	axScriptStatement &GetStatement(int i) {
		code[i].op = UNRESOLVED_CODE;
		return statements[i];
	}
	const axScriptStatement &GetStatement(int i) const { return statements[i]; }
	// The statements as they run, in the order of the statements: fixed for
	// the program's life.
	const axScriptCode *Code() const { return code; }
	const axScriptCode &ResolveCode(int i);
	axScriptFunction *GetFunction(int i) { return &functions[i]; }
	axTypeDef *GetType(int i) const { return types[i]; }
	axVarDef *GetDefByNum(int i) const { return varDefs[i]; }
	const char *GetFilename(int num) const { return num >= 0 && num < fileList.Num() ? fileList[num].Text() : ""; }
	const uint8_t *GlobalData() const { return variables; }
	axVarDef *SysDef() const { return sysDef; }

	axVarDef *returnDef = nullptr;
	axVarDef *returnStringDef = nullptr;

private:
	// Where a console compile started, and what it changed of the records it
	// found there, each copied before its first change, so that a failed one
	// is taken back whole at the cost of what it compiled.
	struct typeCopy_t {
		axTypeDef *type;
		axVarDef *def;
		axList<const axScriptFunction *> functions;
	};
	struct compileMark_t {
		int numFunctions, numStatements, numTypes, numDefs, numFiles, numVariables;
		axList<int> functionIndices;
		axList<axScriptFunction> functions;
		axList<typeCopy_t> types;
	};
	void TakeMark(compileMark_t &mark) const;
	void ReturnToMark(const compileMark_t &mark);
	bool MadeSinceMark(const axTypeDef *type) const;
	// Refuses a function declared from the definition on that has no body.
	void CheckDefined(int firstDef) const;
	void TruncateTo(int numTypes, int numDefs, int numFunctions, int numStatements, int numFiles);
	[[noreturn]] static void LimitError(const char *fmt, int limit);
	// Marks the numbers of every global definition in the global data.
	void MarkGlobals(axScriptWordMap &map) const;
	static int ConstantKey(const axVarDef *def);
	void ReindexConstants();

	axStrList fileList;
	// What compiled after start-up, in order, so that a save can compile it
	// again: the files by name (not those they include) and the console
	// texts whole.
	axStrList laterFiles;
	axStrList consoleTexts;
	axStr filename;
	int filenum = 0;
	int numVariables = 0;
	alignas(8) uint8_t variables[MAX_GLOBALS];
	int numVariableDefaults = 0;
	alignas(8) uint8_t variableDefaults[MAX_GLOBALS];
	axScriptFunction functions[MAX_FUNCS];
	int numFunctions = 0;
	axScriptStatement statements[MAX_STATEMENTS];
	axScriptCode code[MAX_STATEMENTS];
	int numStatements = 0;
	axList<axTypeDef *> types;
	// Types by name, newest first: every statement asks whether its first
	// word names a type.
	axHashIndex typeHash;
	axList<axVarDefName *> varDefNames;
	axHashIndex varDefNameHash;
	axList<axVarDef *> varDefs;
	axVarDef *sysDef = nullptr;
	axList<axVarDef *> constants;
	axHashIndex constantHash;
	int top_functions = 0;
	int top_statements = 0;
	int top_types = 0;
	int top_defs = 0;
	int top_files = 0;
	// The mark of the console compile under way; none otherwise.
	compileMark_t *consoleMark = nullptr;
};

#endif
