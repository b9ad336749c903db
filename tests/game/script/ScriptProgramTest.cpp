// The script program: its limits, lookups, restarts and tables.
#include <string>

#include "game/script/Script_Opcodes.h"
#include "tests/game/script/ScriptTest.h"

namespace {

// Compiles small or generated texts into the script program and checks the tables that come out.
// The limit tests measure what an empty text takes or count the fixed entries, fill the rest
// exactly, and then expect the next item to raise the error. Others look names up from different
// scopes, compare the program before and after a restart, or call type and definition records
// directly. A compile adds to what the program already holds, so a test that needs a fresh start
// calls BeginCompile first.
class axScriptProgramTest : public axScriptTest {
protected:
	// Bytes of globals the definitions file and the special definitions take.
	int BaseGlobals() {
		// The empty compile is there to be measured; BeginCompile then drops it, so the caller's
		// own text starts from the same base.
		EXPECT_TRUE(Compile(""));
		const int base = program->GlobalSize();
		program->BeginCompile();
		return base;
	}
};

TEST_F(axScriptProgramTest, GlobalDataHoldsExactlyItsLimit) {
	const int rest = MAX_GLOBALS - BaseGlobals();
	std::string text;
	// Strings fill the space in the largest steps and floats take up what is left. With 300 bytes
	// free, 128 to a string and 4 to a float, that is 2 strings and then 44 / 4 = 11 floats.
	for (int i = 0; i < rest / TYPE_SIZE_STRING; i++) {
		text += "string s" + std::to_string(i) + ";\n";
	}
	for (int i = 0; i < rest % TYPE_SIZE_STRING / TYPE_SIZE_FLOAT; i++) {
		text += "float f" + std::to_string(i) + ";\n";
	}
	ASSERT_TRUE(Compile(text));
	EXPECT_EQ(program->GlobalSize(), MAX_GLOBALS);
	try {
		program->ReserveGlobals(1);
		ADD_FAILURE() << "one more byte was reserved";
	} catch (const axCompileError &err) {
		EXPECT_STREQ(err.GetError(), "Exceeded global memory size (296608 bytes)");
	}
	program->BeginCompile();
	EXPECT_EQ(CompileFileError(text + "float one_more;\n"),
		"Error: file test.script, line " + std::to_string(rest / TYPE_SIZE_STRING + 1) +
			": Exceeded global memory size (296608 bytes)\n\n");
}

TEST_F(axScriptProgramTest, FunctionRecordsEndAtTheirLimit) {
	ASSERT_TRUE(Compile(""));
	const int rest = MAX_FUNCS - program->NumFunctions();
	std::string text;
	for (int i = 0; i < rest; i++) {
		text += "void f" + std::to_string(i) + "() {}\n";
	}
	// The first compile served for counting. Starting over gives the generated functions the same
	// base to fill up from.
	program->BeginCompile();
	ASSERT_TRUE(Compile(text));
	EXPECT_EQ(program->NumFunctions(), MAX_FUNCS);
	EXPECT_EQ(CompileError("void one_more() {}"), "Error: Exceeded maximum allowed number of functions (3072)\n\n");
}

TEST_F(axScriptProgramTest, StatementsEndAtTheirLimit) {
	// Statement 0 and the function's own RETURN are counted.
	std::string text = "float x;\nvoid f() {\n";
	// Each assignment compiles to one statement, so 81918 of them and the two others make 81920.
	for (int i = 0; i < MAX_STATEMENTS - 2; i++) {
		text += "x = 1;\n";
	}
	text += "}\n";
	ASSERT_TRUE(Compile(text));
	EXPECT_EQ(program->NumStatements(), MAX_STATEMENTS);
	// Even an empty function needs a RETURN, and there is no slot left for it.
	EXPECT_EQ(CompileError("void g() {}"), "Error: Exceeded maximum allowed number of statements (81920)\n\n");
}

TEST_F(axScriptProgramTest, GetDefFindsTheInnermostDefinition) {
	// Redeclaring a visible name is an error in scripts, so the shadowing
	// definitions are made directly.
	ASSERT_TRUE(Compile("namespace outer { namespace inner { void f() {} } } float b; float b2;"));
	axVarDef *outer = program->GetDef(nullptr, "outer", &def_namespace);
	ASSERT_NE(outer, nullptr);
	axVarDef *inner = program->GetDef(nullptr, "inner", outer);
	ASSERT_NE(inner, nullptr);
	axVarDef *f = program->GetDef(nullptr, "f", inner);
	ASSERT_NE(f, nullptr);
	// The order of creation is not the order of nesting. From inner, the a in outer is the newer
	// one but the a in inner is nearer, and nearness has to win.
	program->AllocDef(&type_float, "a", &def_namespace, false);
	program->AllocDef(&type_float, "a", inner, false);
	program->AllocDef(&type_float, "a", outer, false);
	program->AllocDef(&type_float, "a", f, false);
	EXPECT_EQ(program->GetDef(nullptr, "a", f)->scope, f);
	EXPECT_EQ(program->GetDef(nullptr, "a", inner)->scope, inner);
	EXPECT_EQ(program->GetDef(nullptr, "a", outer)->scope, outer);
	EXPECT_EQ(program->GetDef(nullptr, "a", &def_namespace)->scope, &def_namespace);
	EXPECT_EQ(program->GetDef(nullptr, "a", nullptr), nullptr);
	try {
		// Passing a type asks for that type too: a is found as a float, and a vector request for
		// it raises an error instead of giving null.
		program->GetDef(&type_vector, "a", &def_namespace);
		ADD_FAILURE() << "no type mismatch";
	} catch (const axCompileError &err) {
		EXPECT_STREQ(err.GetError(), "Type mismatch on redeclaration of a");
	}
	// Two of one name in one namespace: the newer.
	axVarDef *newer = program->AllocDef(&type_float, "b", &def_namespace, false);
	EXPECT_EQ(program->GetDef(nullptr, "b", &def_namespace), newer);
	// A function's locals are not visible from another function.
	EXPECT_EQ(program->GetDef(nullptr, "a", program->GetDef(nullptr, "b2", &def_namespace))->scope, &def_namespace);
}

TEST_F(axScriptProgramTest, FindFunctionFollowsQualifiedNames) {
	ASSERT_TRUE(Compile("namespace b { namespace a { void f() {} } }\n"
						"object o { void m(); };\nvoid o::m() {}\n"
						"void g() {}\n"));
	const axScriptFunction *f = program->FindFunction("b::a::f");
	ASSERT_NE(f, nullptr);
	EXPECT_STREQ(f->Name(), "b::a::f");
	EXPECT_STREQ(program->FindFunction("o::m")->Name(), "o::m");
	EXPECT_STREQ(program->FindFunction("g")->Name(), "g");
	EXPECT_EQ(program->FindFunction("wait"), nullptr);
	EXPECT_EQ(program->FindFunction("nowhere::f"), nullptr);
	EXPECT_EQ(program->FindFunction("b::a"), nullptr);
	// Names of enclosing namespaces are visible from inner ones.
	EXPECT_EQ(program->FindFunction("b::a::g"), program->FindFunction("g"));
	// With a class given, the bare method name is enough.
	EXPECT_EQ(program->FindFunction("m", program->FindType("o")), program->FindFunction("o::m"));
	EXPECT_EQ(program->FindFunction("nothing", program->FindType("o")), nullptr);
}

TEST_F(axScriptProgramTest, RestartReturnsToTheStartupState) {
	ASSERT_TRUE(Compile("float start = 5; void main() {}"));
	// FinishCompile fixes the state that Restart goes back to, both the table sizes counted below
	// and the values of the globals.
	program->FinishCompile();
	const int functions = program->NumFunctions();
	const int statements = program->NumStatements();
	const int types = program->NumTypes();
	const int defs = program->NumDefs();
	const int globals = program->GlobalSize();
	ASSERT_TRUE(Compile("float level = 2; object o { float f; }; void levelMain(o v) { v.f = start; }"));
	// The pointer stays usable across the restart because start belongs to the startup part, whose
	// definitions are kept.
	axVarDef *start = program->GetDef(nullptr, "start", &def_namespace);
	*start->value.floatPtr = 9;
	program->Restart();
	EXPECT_EQ(program->NumFunctions(), functions);
	EXPECT_EQ(program->NumStatements(), statements);
	EXPECT_EQ(program->NumTypes(), types);
	EXPECT_EQ(program->NumDefs(), defs);
	EXPECT_EQ(program->GlobalSize(), globals);
	EXPECT_EQ(*start->value.floatPtr, 5.0f);
	EXPECT_EQ(program->GetDef(nullptr, "level", &def_namespace), nullptr);
	EXPECT_EQ(program->FindFunction("levelMain"), nullptr);
	// The level compiles again into the same slots.
	ASSERT_TRUE(Compile("float level = 2; object o { float f; }; void levelMain(o v) { v.f = start; }"));
	EXPECT_NE(program->FindFunction("levelMain"), nullptr);
}

TEST_F(axScriptProgramTest, TheNameHashKeyWeighsBytesByPosition) {
	EXPECT_EQ(ScriptNameHashKey(""), 0);
	EXPECT_EQ(ScriptNameHashKey("a"), 97 * 119);
	// Each byte is multiplied by its index plus 119 and the products are added: 97 * 119 + 98 *
	// 120 = 11543 + 11760 = 23303.
	EXPECT_EQ(ScriptNameHashKey("ab"), 97 * 119 + 98 * 120);
	// Bytes count as unsigned. Taken as a signed char, 0xff would be -1 and the key -119.
	EXPECT_EQ(ScriptNameHashKey("\xff"), 255 * 119);
}

TEST_F(axScriptProgramTest, SpecialDefinitionsTakeTheFirstGlobals) {
	ASSERT_NE(program->returnDef, nullptr);
	EXPECT_EQ(program->returnDef->value.bytePtr, program->GlobalData());
	// The return vector takes bytes 0 to 11, its y at 4, and the return string the 128 bytes from
	// 12, which gives the 140 below.
	EXPECT_EQ(program->returnStringDef->value.bytePtr, program->GlobalData() + 12);
	EXPECT_EQ(program->SysDef()->Type(), &type_void);
	EXPECT_EQ(program->GetDef(nullptr, "<RETURN>_y", &def_namespace)->value.bytePtr, program->GlobalData() + 4);
	EXPECT_EQ(program->GlobalSize(), 140);
}

TEST_F(axScriptProgramTest, TheOpcodeTableHasItsRows) {
	int rows = 0;
	// The row with a null name ends the table and is not counted, so 123 rows have the indexes 0
	// to 122.
	while (scriptOpcodes[rows].name) {
		rows++;
	}
	EXPECT_EQ(rows, 123);
	EXPECT_EQ(BREAK, 121);
	EXPECT_EQ(CONTINUE, 122);
	EXPECT_STREQ(scriptOpcodes[STORE_OBJENT].opname, scriptOpcodes[STORE_OBJTOENT].opname);
	EXPECT_NE(STORE_OBJENT, STORE_OBJTOENT);
	EXPECT_STREQ(scriptOpcodes[ADD_SF].opname, "ADD_SF");
	EXPECT_STREQ(scriptOpcodes[UOR_F].name, "|=");
	EXPECT_STREQ(scriptOpcodes[STOREP_FTOS].name, "<=>");
	EXPECT_EQ(scriptOpcodes[IF].type_b, &def_jumpoffset);
}

TEST_F(axScriptProgramTest, OperandSearchesPickTheFirstMatchingRow) {
	ASSERT_TRUE(Compile("string s; float f;\n"
						"object o { o p; };\n"
						"void a(o v, o w) { s = s + f; s = f + s; v.p = w; }\n"));
	const axScriptFunction *a = program->FindFunction("a");
	EXPECT_EQ(program->GetStatement(a->firstStatement).op, ADD_SF);
	EXPECT_EQ(program->GetStatement(a->firstStatement + 2).op, ADD_FS);
	// Each string line makes two statements, the addition and its store, so the field assignment
	// starts at 4 with the address and stores at 5.
	EXPECT_EQ(program->GetStatement(a->firstStatement + 5).op, STOREP_OBJ);
}

TEST_F(axScriptProgramTest, TypeRecordsAnswerAsTheirKindAllows) {
	axTypeDef f1(ev_function, nullptr, "f1", 4, &type_void);
	axTypeDef f2(ev_function, nullptr, "f2", 4, &type_void);
	EXPECT_TRUE(f1.Matches(f2));
	EXPECT_TRUE(f1.MatchesOverride(f2));
	f1.AddFunctionParm(&type_float, "a");
	f2.AddFunctionParm(&type_float, "b");
	EXPECT_TRUE(f1.Matches(f2));
	// Matches passes over parameter names, while MatchesOverride also compares them, and a is not
	// b.
	EXPECT_FALSE(f1.MatchesOverride(f2));
	EXPECT_EQ(f1.FunctionIndex(nullptr), -1);

	axTypeDef big(ev_object, nullptr, "big", 400, &type_object);
	axTypeDef holder(ev_object, nullptr, "holder", 0, &type_object);
	axTypeDef field(ev_field, nullptr, "big field", 0, &big);
	holder.AddField(&field, "b");
	// An object field is a reference of 4 bytes, whatever the 400 bytes of the class it refers to.
	EXPECT_EQ(holder.Size(), 4);
	EXPECT_TRUE(holder.Inherits(&type_object));
	EXPECT_FALSE(type_float.Inherits(&type_float));

	struct misuse_t {
		void (*call)();
		const char *message;
	};
	static const misuse_t misuses[] = {
		{[] { type_float.AddFunctionParm(&type_float, "a"); },
			"axTypeDef::AddFunctionParm : tried to add parameter on non-function type"},
		{[] { type_float.AddField(&type_field, "a"); }, "axTypeDef::AddField : tried to add field to non-object type"},
		{[] { type_float.SuperClass(); }, "axTypeDef::SuperClass : tried to get superclass of a non-object type"},
		{[] { type_float.ReturnType(); }, "axTypeDef::ReturnType: tried to get return type on non-function type"},
		{[] { type_float.SetReturnType(nullptr); },
			"axTypeDef::SetReturnType: tried to set return type on non-function type"},
		{[] { type_float.FieldType(); }, "axTypeDef::FieldType: tried to get field type on non-field type"},
		{[] { type_float.SetFieldType(nullptr); },
			"axTypeDef::SetFieldType: tried to set return type on non-function type"},
		{[] { type_float.PointerType(); }, "axTypeDef::PointerType: tried to get pointer type on non-pointer"},
		{[] { type_float.SetPointerType(nullptr); }, "axTypeDef::SetPointerType: tried to set type on non-pointer"},
	};
	// type_float is shared with other tests, so each call has to throw before it changes anything.
	for (const misuse_t &misuse : misuses) {
		try {
			misuse.call();
			ADD_FAILURE() << misuse.message;
		} catch (const axCompileError &err) {
			EXPECT_STREQ(err.GetError(), misuse.message);
		}
	}
}

TEST_F(axScriptProgramTest, DefinitionsNameAndStoreTheirValues) {
	ASSERT_TRUE(Compile("namespace b { namespace a { void f() {} } } string s; float g;"));
	axVarDef *b = program->GetDef(nullptr, "b", &def_namespace);
	axVarDef *a = program->GetDef(nullptr, "a", b);
	axVarDef *f = program->GetDef(nullptr, "f", a);
	EXPECT_STREQ(f->QualifiedName().Text(), "b::a::f");
	axVarDef *g = program->GetDef(nullptr, "g", &def_namespace);
	EXPECT_STREQ(g->QualifiedName().Text(), "g");
	EXPECT_EQ(f->ScopeDepth(a), 1);
	EXPECT_EQ(f->ScopeDepth(nullptr), 0);
	axVarDef *s = program->GetDef(nullptr, "s", &def_namespace);
	s->StoreString(std::string(200, 'x').c_str(), false);
	// The 128 bytes of a string include its terminator, so 200 characters are cut to 127 and the
	// neighbouring global is left alone.
	EXPECT_EQ(std::string(s->value.stringPtr), std::string(127, 'x'));
	eval_t value{};
	try {
		// No value can be of type void, so the store raises an error that names the definition.
		program->SysDef()->StoreValue(value, true);
		ADD_FAILURE() << "a void definition took a value";
	} catch (const axCompileError &err) {
		EXPECT_STREQ(err.GetError(), "weird type on 'sys'");
	}
}

} // namespace
