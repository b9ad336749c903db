// The program's statements and definitions written out as text, and the
// compile statistics.
#include <cstring>

#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameWorld.h"
#include "game/script/Script_Opcodes.h"
#include "game/script/Script_Program.h"
#include "game/script/Script_Thread.h"
#include "lib/math/Vector.h"

void axVarDef::Describe(axFile *file, int instructionPointer) const {
	const axProgram &program = gameLocal.program;
	if (initialized == initializedConstant) {
		file->Printf("const ");
	}
	switch (Kind()) {
	case ev_jumpoffset: {
		const int target = instructionPointer + value.jumpOffset;
		const bool inside = target >= 0 && target < program.NumStatements();
		const axScriptStatement *st = inside ? &program.GetStatement(target) : nullptr;
		file->Printf("address %d [%s(%d)]", target, st ? program.GetFilename(st->file) : "",
			st ? st->linenumber : 0);
		break;
	}
	case ev_argsize:
		file->Printf("args %d", value.argSize);
		break;
	case ev_field:
		file->Printf("field %d", value.ptrOffset);
		break;
	case ev_function: {
		axStr name;
		file->Printf(value.functionPtr && value.functionPtr->eventdef ? "event %s" : "function %s", QualifiedName(name));
		break;
	}
	default:
		file->Printf("%s ", Type() ? Type()->Name() : "void");
		// Only constants have a value worth printing; the rest are shown by their place, a stack
		// offset or a definition number.
		if (initialized != initializedConstant) {
			if (initialized == stackVariable) {
				file->Printf("stack[%d]", value.stackOffset);
			} else {
				file->Printf("global[%d]", num);
			}
			break;
		}
		switch (Kind()) {
		case ev_vector: {
			axVec3 v;
			std::memcpy(&v.x, value.vectorPtr, TYPE_SIZE_VECTOR);
			file->Printf("'%s'", v.ToString());
			break;
		}
		case ev_string:
			file->Printf("\"");
			for (const char *ch = value.stringPtr; *ch; ch++) {
				// Without the unsigned cast, bytes from 0x80 up could be negative and fail the
				// range test below. A tab comes out as \x09, and so do 0x7F to 0xA0 in the same
				// hex form.
				const unsigned char c = static_cast<unsigned char>(*ch);
				if ((c >= 0x20 && c <= 0x7E) || c >= 0xA1) {
					file->Printf("%c", c);
				} else if (c == '\n') {
					file->Printf("\\n");
				} else {
					file->Printf("\\x%.2x", c);
				}
			}
			file->Printf("\"");
			break;
		case ev_float: {
			float f;
			std::memcpy(&f, value.floatPtr, sizeof(f));
			file->Printf("%f", static_cast<double>(f));
			break;
		}
		case ev_virtualfunction:
			file->Printf("vtable[ %d ]", value.virtualFunction);
			break;
		default: {
			int32_t i;
			std::memcpy(&i, value.intPtr, sizeof(i));
			file->Printf("%d", i);
			break;
		}
		}
		break;
	}
}

// The index is used unchecked, so the caller must keep it between 0 and numStatements - 1.
void axProgram::Disassemble(axFile *file, int instructionPointer) const {
	const axScriptStatement &st = statements[instructionPointer];
	// An opcode past the table prints as "?" instead of reading beyond scriptOpcodes.
	const char *opname = st.op < NUM_OPCODES ? scriptOpcodes[st.op].opname : "?";
	file->Printf("%20s(%d):\t%6d: %15s\t", GetFilename(st.file), st.linenumber, instructionPointer, opname);
	if (st.a) {
		file->Printf("\ta: ");
		st.a->Describe(file, instructionPointer);
	}
	if (st.b) {
		file->Printf("\tb: ");
		st.b->Describe(file, instructionPointer);
	}
	if (st.c) {
		file->Printf("\tc: ");
		st.c->Describe(file, instructionPointer);
	}
	file->Printf("\n");
}

void axProgram::DisassembleStatements() {
	axFile *file = axLib::fileSystem ? axLib::fileSystem->OpenFileByMode("script/disasm.txt", OPEN_MODE_WRITE) : nullptr;
	if (!file) {
		return;
	}
	for (int i = 0; i < numFunctions; i++) {
		const axScriptFunction &func = functions[i];
		// Functions bound to an event are left out of the listing.
		if (func.eventdef) {
			continue;
		}
		// func.locals includes the parameters, so they are subtracted for the last figure: 20
		// bytes with 8 of parameters print as 20 stack used, 8 parms, 12 locals.
		file->Printf("\nfunction %s() %d stack used, %d parms, %d locals {\n", func.Name(), func.locals, func.parmTotal,
			func.locals - func.parmTotal);
		for (int s = 0; s < func.numStatements; s++) {
			const int index = func.firstStatement + s;
			// Does the range check that Disassemble leaves to its caller.
			if (index >= 0 && index < numStatements) {
				Disassemble(file, index);
			}
		}
		file->Printf("}\n");
	}
	axLib::fileSystem->CloseFile(file);
}

void axProgram::CompileStats() {
	gameLocal.Printf("----- Compile stats -----\n");
	gameLocal.DPrintf("Files loaded:\n");
	// The list, one string record per file and each name's heap buffer twice.
	int stringspace = static_cast<int>(sizeof(fileList) + static_cast<size_t>(fileList.Num()) * sizeof(axStr));
	for (int i = 0; i < fileList.Num(); i++) {
		gameLocal.DPrintf("   %s\n", fileList[i].Text());
		stringspace += 2 * fileList[i].HeapAllocated();
	}
	// Counts each function's record plus the heap buffers behind its parameter sizes and its name.
	int funcMem = static_cast<int>(sizeof(axScriptFunction)) * numFunctions;
	for (int i = 0; i < numFunctions; i++) {
		funcMem += functions[i].parmSize.NumAllocated() * static_cast<int>(sizeof(int)) +
			functions[i].name.HeapAllocated();
	}
	int memused = static_cast<int>(varDefs.Num() * sizeof(axVarDef) + types.Num() * sizeof(axTypeDef));
	for (int i = 0; i < types.Num(); i++) {
		memused += static_cast<int>(types[i]->HeapBytes());
	}
	memused += stringspace;
	// Has to be computed before the next three additions. Allocated takes sizeof(*this) for the
	// program object, while Mem used goes on to add the statements in use, the function records
	// and the variables.
	const int allocated = funcMem + memused + static_cast<int>(sizeof(*this));
	memused += static_cast<int>(static_cast<size_t>(numStatements) * sizeof(axScriptStatement));
	// Adds the bare records. The heap buffers of parmSize and name are part of funcMem, so they
	// show under Functions and Allocated but not under Mem used.
	memused += static_cast<int>(sizeof(axScriptFunction)) * numFunctions;
	memused += static_cast<int>(sizeof(variables));

	gameLocal.Printf("Memory usage:\n");
	gameLocal.Printf("     Strings: %d, %d bytes\n", fileList.Num(), stringspace);
	gameLocal.Printf("  Statements: %d, %zd bytes\n", numStatements,
		static_cast<size_t>(numStatements) * sizeof(axScriptStatement));
	gameLocal.Printf("   Functions: %d, %d bytes\n", numFunctions, funcMem);
	// Prints the running count numVariables, whereas Mem used was given sizeof(variables) whatever
	// that count is.
	gameLocal.Printf("   Variables: %d bytes\n", numVariables);
	gameLocal.Printf("    Mem used: %d bytes\n", memused);
	gameLocal.Printf(" Static data: %zd bytes\n", sizeof(axProgram));
	gameLocal.Printf("   Allocated: %d bytes\n", allocated);
	gameLocal.Printf(" Thread size: %zd bytes\n", sizeof(axThread));
}
