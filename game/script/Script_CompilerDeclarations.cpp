// Compiling declarations: namespaces, variables, function signatures and
// bodies, object classes and the script-side event declarations.
#include "game/framework/Event.h"
#include "game/script/Script_Compiler.h"

// Reads a leading type and name and lets the next token choose the path: a namespace, an object, a
// function, or a list of variables. Bodies change the shared scope while they are compiled and
// restore it afterwards, so the defs made within them belong to the right owner; namespaces come
// back here for their contents, which the nesting guard bounds. Function bodies append to the
// program's one statement list, so a function is recorded as a first index and a count. Event
// declarations emit nothing: they are checked against the engine's event of that name and bound to
// it.
void axCompiler::CompileDeclaration() {
	nestingGuard_t guard(*this);
	if (CheckToken(";")) {
		Advance();
		return;
	}
	axTypeDef *type = ReadType();
	if (type == &type_scriptevent) {
		axTypeDef *returnType = ReadType();
		const axStr name = ReadName();
		CompileEventDeclaration(returnType, name.Text());
		return;
	}
	const axStr name = ReadName();
	if (type == &type_namespace) {
		CompileNamespace(type, name.Text());
	} else if (CheckToken("::")) {
		Advance();
		axVarDef *outer = program->GetDef(nullptr, name.Text(), scope);
		if (!outer) {
			Error("Unknown object name '%s'", name.Text());
		}
		const axStr functionName = ReadName();
		axVarDef *oldScope = scope;
		scope = outer;
		Expect("(");
		CompileFunction(type, functionName.Text());
		scope = oldScope;
	} else if (type == &type_object) {
		CompileObject(name.Text());
	} else if (CheckToken("(")) {
		Advance();
		CompileFunction(type, name.Text());
	} else {
		CompileVariable(type, name.Text());
		while (CheckToken(",")) {
			Advance();
			const axStr next = ReadName();
			CompileVariable(type, next.Text());
		}
		Expect(";");
	}
}

void axCompiler::CompileNamespace(axTypeDef *type, const char *name) {
	// A namespace that already exists is reopened, so a later block adds to it rather than
	// failing. The global namespace itself takes no braces and runs to the end of the text.
	axVarDef *def = program->GetDef(type, name, scope);
	if (!def) {
		def = program->AllocDef(type, name, scope, true);
	}
	if (def != &def_namespace) {
		Expect("{");
	}
	axVarDef *oldScope = scope;
	while (!eof) {
		scope = def;
		callthread = false;
		if (def != &def_namespace && CheckToken("}")) {
			Advance();
			break;
		}
		CompileDeclaration();
	}
	scope = oldScope;
}

// Inside a function the initializer is an expression and becomes a store statement that runs with
// the body. Outside there is no code to run, so it must be a literal, stored in the def during the
// compile.
void axCompiler::CompileVariable(axTypeDef *type, const char *name) {
	if (program->GetDef(type, name, scope)) {
		Error("%s redeclared", name);
	}
	axVarDef *def = program->AllocDef(type, name, scope, false);
	const bool inFunction = scope->Type()->Kind() == ev_function;
	if (!CheckToken("=")) {
		if (!inFunction) {
			if (type->Kind() == ev_string) {
				def->StoreString("", false);
			} else if (type->Inherits(&type_object)) {
				*def->value.intPtr = 0;
			}
		}
		return;
	}
	Advance();
	if (inFunction) {
		// 7 is the loosest priority, so the whole expression is taken up to the comma or
		// semicolon.
		axVarDef *e = ParseExpression(7);
		const axTypeDef *et = e->Type();
		axScriptOpcode op;
		// The declared type and the expression's type together pick the opcode. An object variable
		// takes an entity through an opcode of its own, but another object only if its class is
		// the declared one or derives from it.
		if (type == &type_float && et == &type_float) {
			op = STORE_F;
		} else if (type == &type_vector && et == &type_vector) {
			op = STORE_V;
		} else if (type == &type_string && et == &type_string) {
			op = STORE_S;
		} else if (type == &type_entity && (et == &type_entity || (et && et->Inherits(&type_object)))) {
			op = STORE_ENT;
		} else if (type->Inherits(&type_object) && et == &type_entity) {
			op = STORE_OBJENT;
		} else if (type->Inherits(&type_object) && et && et->Inherits(type)) {
			op = STORE_OBJ;
		} else if (type == &type_boolean && et == &type_boolean) {
			op = STORE_BOOL;
		} else if (type == &type_boolean && et == &type_float) {
			op = STORE_FTOBOOL;
		} else if (type == &type_string && et == &type_float) {
			op = STORE_FTOS;
		} else if (type == &type_string && et == &type_boolean) {
			op = STORE_BTOS;
		} else if (type == &type_string && et == &type_vector) {
			op = STORE_VTOS;
		} else if (type == &type_float && et == &type_boolean) {
			op = STORE_BOOLTOF;
		} else {
			Error("bad initialization for '%s'", name);
		}
		// Stores take the value as the first operand and the destination as the second.
		Emit(op, e, def);
		return;
	}
	// The minus is a token of its own here, so '= -5' arrives as - and 5, and -5 is stored. Only
	// floats take this path; a vector literal carries its signs inside the quotes.
	if (CheckToken("-")) {
		Advance();
		if (immediateType != &type_float) {
			Error("wrong immediate type for '-' on variable '%s'", name);
		}
		if (type != &type_float) {
			Error("wrong immediate type for '%s'", name);
		}
		eval_t value = immediate;
		value._float = -value._float;
		def->StoreValue(value, false);
	} else {
		// immediateType is null when the token is a name, so this also refuses a start value
		// copied from another variable.
		if (immediateType != type) {
			Error("wrong immediate type for '%s'", name);
		}
		if (type->Kind() == ev_string) {
			def->StoreString(token.Text(), false);
		} else {
			def->StoreValue(immediate, false);
		}
	}
	// Steps past the literal only; the comma or semicolon is left for CompileDeclaration.
	Advance();
}

// Objects are passed by reference, so each counts as type_object's size however many fields its
// class has.
int axCompiler::ParmSize(const axTypeDef *type) const {
	return type->Inherits(&type_object) ? type_object.Size() : type->Size();
}

// Expects the opening parenthesis to be consumed already. Outside a namespace the scope is an
// object, and its functions get a hidden first parameter: f(float x) in an object has self as
// parameter 0 and x as parameter 1. Returning the shared type for an equal signature is what lets
// CompileFunction match a body to its earlier prototype.
axTypeDef *axCompiler::ParseSignature(axTypeDef *returnType, const char *name) {
	axTypeDef newType(ev_function, nullptr, name, type_function.Size(), returnType);
	if (scope->Type()->Kind() != ev_namespace) {
		newType.AddFunctionParm(scope->Type(), "self");
	}
	if (!CheckToken(")")) {
		for (;;) {
			axTypeDef *parmType = ReadType();
			const axStr parmName = ReadName();
			newType.AddFunctionParm(parmType, parmName.Text());
			if (!CheckToken(",")) {
				break;
			}
			Advance();
		}
		Expect(")");
	} else {
		Advance();
	}
	return program->FindOrAddType(newType, true);
}

// The first super class of the current object, from its own super class up,
// whose function of that name exists.
axVarDef *axCompiler::FindChainedFunction(const char *functionName) const {
	axStr name;
	// Works only while scope is the function being compiled, since its owner, scope->scope, is
	// then the object whose super classes are walked.
	for (const axTypeDef *t = scope->scope->Type()->SuperClass(); t && t != &type_object; t = t->SuperClass()) {
		axStr::Format(name, "%s::%s", t->Name(), functionName);
		const axScriptFunction *func = program->FindFunction(name.Text());
		if (func) {
			return func->def;
		}
	}
	return nullptr;
}

// Compiles a prototype or a full definition. The first sight of a signature makes its def and
// function record; a later body finds them again and fills them in. A nonzero firstStatement marks
// a function that already has a body, so a second body is an error while a repeated prototype is
// not.
void axCompiler::CompileFunction(axTypeDef *returnType, const char *name) {
	if (scope->Type()->Kind() != ev_namespace && !scope->Type()->Inherits(&type_object)) {
		Error("Functions may not be defined within other functions");
	}
	axTypeDef *type = ParseSignature(returnType, name);
	axVarDef *def = program->GetDef(type, name, scope);
	axScriptFunction *func;
	if (def) {
		func = def->value.functionPtr;
		if (func->firstStatement) {
			Error("%s redeclared", def->QualifiedName().Text());
		}
		program->ChangingFunction(func);
	} else {
		def = program->AllocDef(type, name, scope, true);
		program->ChangingType(type);
		type->def = def;
		func = &program->AllocFunction(def);
		// A member also joins its object's function list, whose position is the number that
		// virtual calls carry.
		if (scope->Type()->Inherits(&type_object)) {
			program->ChangingType(scope->Type());
			scope->Type()->AddObjectFunction(func);
		}
	}

	// A prototype sets parmTotal but leaves parmSize empty. EmitCall reads that combination as a
	// function whose body has not been compiled yet.
	if (!CheckToken("{")) {
		Expect(";");
		func->parmTotal = 0;
		for (int i = 0; i < type->NumParameters(); i++) {
			func->parmTotal += ParmSize(type->GetParmType(i));
		}
		return;
	}
	Advance();

	// Starts again from zero because a prototype may already have summed the same parameters.
	func->parmTotal = 0;
	func->parmSize.SetNum(type->NumParameters());
	for (int i = 0; i < type->NumParameters(); i++) {
		func->parmSize[i] = ParmSize(type->GetParmType(i));
		func->parmTotal += func->parmSize[i];
	}
	// Parameters are allocated under the function's own def before the body is parsed, so that
	// names in the body resolve to them.
	for (int i = 0; i < type->NumParameters(); i++) {
		if (program->GetDef(type->GetParmType(i), type->ParmName(i), def)) {
			Error("'%s' defined more than once in function parameters", type->ParmName(i));
		}
		program->AllocDef(type->GetParmType(i), type->ParmName(i), def, false);
	}

	axVarDef *oldScope = scope;
	const bool member = scope->Type()->Inherits(&type_object);
	scope = def;
	func->firstStatement = program->NumStatements();

	// The super class's init runs before this body. With B derived from A and C from B, C's init
	// starts by calling B's, which starts by calling A's, so the base is set up first. CALL names
	// the function directly, whereas a call by index would go through the object's own list.
	if (member && axStr::CompareNoCase(name, "init") == 0) {
		axVarDef *constructor = FindChainedFunction("init");
		if (constructor) {
			axVarDef *self = program->GetDef(type->GetParmType(0), type->ParmName(0), def);
			EmitArgument(self, self->Type());
			Emit(CALL, constructor);
		}
	}

	while (!CheckToken("}")) {
		CompileStatement();
	}
	Advance();

	// The mirror image of init: this body runs first, then the super class's destroy.
	if (member && axStr::CompareNoCase(name, "destroy") == 0) {
		axVarDef *destructor = FindChainedFunction("destroy");
		if (destructor) {
			// A return in the body would skip that call, so each becomes a jump to the code added
			// next. If the body ends at statement 110 and a RETURN sits at 104, the offset is 6
			// and lands on the push of self at 110. The rewrite must precede EmitArgument, which
			// moves the end on.
			for (int i = func->firstStatement; i < program->NumStatements(); i++) {
				axScriptStatement &statement = program->GetStatement(i);
				if (statement.op == RETURN) {
					statement.op = GOTO;
					statement.a = JumpConstant(program->NumStatements() - i);
				}
			}
			axVarDef *self = program->GetDef(type->GetParmType(0), type->ParmName(0), def);
			EmitArgument(self, self->Type());
			Emit(CALL, destructor);
		}
	}

	// Added to every body, so that execution running off the last statement still returns.
	Emit(RETURN, nullptr);
	func->numStatements = program->NumStatements() - func->firstStatement;
	scope = oldScope;
}

// Compiles an object class. Its type must exist and be the scope before the members are read,
// because member functions take that type as self and fields are defs under it.
void axCompiler::CompileObject(const char *name) {
	axTypeDef fieldType(ev_field, nullptr, "", 0, nullptr);
	if (scope->Type()->Kind() != ev_namespace) {
		Error("Objects cannot be defined within functions or other objects");
	}
	if (program->FindType(name)) {
		Error("'%s' : redefinition; different basic types", name);
	}
	axTypeDef *parentType = &type_object;
	int size = 0;
	if (CheckToken(":")) {
		Advance();
		parentType = ReadType();
		if (!parentType->Inherits(&type_object)) {
			Error("Objects may only inherit from objects.");
		}
		// Fields continue after the parent's. A class directly on object starts at 0, since
		// type_object's size is that of a reference and not of any fields.
		size = parentType == &type_object ? 0 : parentType->Size();
	}
	axTypeDef *objType = program->AllocType(ev_object, nullptr, name, size, parentType);
	objType->def = program->AllocDef(objType, name, scope, true);
	axVarDef *oldScope = scope;
	scope = objType->def;
	// The parent's functions go in first and in order, so an index taken from the parent's list
	// names the same slot in the derived class.
	for (int i = 0; i < parentType->FunctionCount(); i++) {
		objType->AddObjectFunction(parentType->FunctionAt(i));
	}

	Expect("{");
	axStr fieldName;
	while (!CheckToken("}")) {
		if (CheckToken(";")) {
			Advance();
			continue;
		}
		axTypeDef *memberType = ReadType();
		// One scratch type serves each field: it is renamed, for example to 'float field', and
		// FindOrAddType then supplies the program's own type for it.
		fieldType.SetFieldType(memberType);
		axStr::Format(fieldName, "%s field", memberType->Name());
		fieldType.Rename(fieldName.Text());
		const axStr memberName = ReadName();
		if (CheckToken("(")) {
			Advance();
			CompileFunction(memberType, memberName.Text());
		} else {
			axTypeDef *type = program->FindOrAddType(fieldType, true);
			program->AllocDef(type, memberName.Text(), scope, true);
			objType->AddField(type, memberName.Text());
			Expect(";");
		}
	}
	Advance();
	scope = oldScope;
	Expect(";");
}

// Gives null for a letter that scripts cannot use. Both d and f become float, the only numeric
// type among the built-in ones.
axTypeDef *axCompiler::EventLetterType(int letter) {
	switch (letter) {
	case 'e':
	case 'E':
		return &type_entity;
	case 'd':
	case 'f':
		return &type_float;
	case 's':
		return &type_string;
	case 'v':
		return &type_vector;
	default:
		return nullptr;
	}
}

// The script has to repeat the engine's declaration exactly. An argument format of 'sf' requires a
// string parameter followed by a float, and the return type must match as well.
void axCompiler::CompileEventDeclaration(axTypeDef *returnType, const char *name) {
	const axEventDef *ev = axEventDef::FindEvent(name);
	if (!ev) {
		Error("Unknown event '%s'", name);
	}
	const int letter = static_cast<unsigned char>(ev->GetReturnType());
	// The letter 0 stands for no return value, so it is handled before EventLetterType, which
	// would report it as invalid.
	axTypeDef *internalType = letter == 0 ? &type_void : EventLetterType(letter);
	if (!internalType) {
		Error("Invalid return type '%c' in definition of '%s' event.", letter, name);
	}
	if (internalType != returnType) {
		Error("Return type doesn't match internal return type '%s'", internalType->Name());
	}
	axTypeDef newType(ev_function, nullptr, name, type_function.Size(), returnType);
	Expect("(");
	const char *format = ev->GetArgFormat();
	const int numParms = static_cast<int>(std::strlen(format));
	for (int i = 0; i < numParms; i++) {
		axTypeDef *argType = EventLetterType(format[i]);
		if (!argType) {
			Error("Invalid parameter '%c' in definition of '%s' event.", format[i], name);
		}
		axTypeDef *parmType = ReadType();
		const axStr parmName = ReadName();
		if (parmType != argType) {
			Error("The type of parm %d ('%s') does not match the internal type '%s' in definition of '%s' event.", i + 1,
				parmName.Text(), argType->Name(), name);
		}
		newType.AddFunctionParm(parmType, "");
		// A comma is required only between parameters. After the last one the loop ends and the
		// closing parenthesis is checked below.
		if (i < numParms - 1) {
			if (CheckToken(")")) {
				Advance();
				Error("Too few parameters for event definition.  Internal definition has %d parameters.", numParms);
			}
			Expect(",");
		}
	}
	if (!CheckToken(")")) {
		Error("Too many parameters for event definition.  Internal definition has %d parameters.", numParms);
	}
	Advance();
	Expect(";");

	axTypeDef *type = program->FindType(name);
	// The same event may be declared again, as long as the signature and the engine event agree;
	// the existing records are then kept.
	if (type) {
		if (!newType.Matches(*type) || type->def->value.functionPtr->eventdef != ev) {
			Error("Type mismatch on redefinition of '%s'", name);
		}
		return;
	}
	type = program->AllocType(newType);
	// Events belong to the global namespace, which is where a bare name is finally looked up.
	type->def = program->AllocDef(type, name, &def_namespace, true);
	axScriptFunction &func = program->AllocFunction(type->def);
	func.eventdef = ev;
	func.parmSize.SetNum(type->NumParameters());
	for (int i = 0; i < type->NumParameters(); i++) {
		// Event parameters can only be entities, floats, strings or vectors, so the plain type
		// size is right and ParmSize is not needed.
		func.parmSize[i] = type->GetParmType(i)->Size();
		func.parmTotal += func.parmSize[i];
	}
	func.locals = func.parmTotal;
}
