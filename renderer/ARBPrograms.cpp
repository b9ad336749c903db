// Loading, finding and reloading ARB programs by name, with the split
// copies r_splitShaders asks for.
#include "renderer/ARBPrograms.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "framework/filesystem/FileSystem.h"
#include "renderer/GLConfig.h"
#include "renderer/RenderCVars.h"

axARBProgramDriver *arbProgramDriver = nullptr;

namespace {

// The 13 rows named here use the numbers 1 to 13. The other rows are zeroed, and their empty names
// end every search; the first one added gets index 13 and so number 27.
arbProgram_t progs[MAX_ARB_PROGRAMS] = {
	{PT_VERTEX, VPROG_TEST, "test.vfp"},
	{PT_FRAGMENT, FPROG_TEST, "test.vfp"},
	{PT_VERTEX, VPROG_INTERACTION, "interaction.vfp"},
	{PT_FRAGMENT, FPROG_INTERACTION, "interaction.vfp"},
	{PT_VERTEX, VPROG_BUMPY_ENVIRONMENT, "bumpyEnvironment.vfp"},
	{PT_FRAGMENT, FPROG_BUMPY_ENVIRONMENT, "bumpyEnvironment.vfp"},
	{PT_VERTEX, VPROG_AMBIENT, "ambientLight.vfp"},
	{PT_FRAGMENT, FPROG_AMBIENT, "ambientLight.vfp"},
	{PT_VERTEX, VPROG_STENCIL_SHADOW, "shadow.vp"},
	{PT_VERTEX, VPROG_ENVIRONMENT, "environment.vfp"},
	{PT_FRAGMENT, FPROG_ENVIRONMENT, "environment.vfp"},
	{PT_VERTEX, VPROG_GLASSWARP, "arbVP_glasswarp.txt"},
	{PT_FRAGMENT, FPROG_GLASSWARP, "arbFP_glasswarp.txt"},
};

// The name up to its extension's dot (a dot in a directory name is no
// extension).
axStr WithoutExtension(const char *name) {
	axStr stripped(name);
	stripped.StripFileExtension();
	return stripped;
}

void PrintProgramError(const axStr &program, int errorPosition, const axStr &errorString) {
	axLib::common->Printf("\nGL_PROGRAM_ERROR_STRING_ARB: %s\n", errorString.Text());
	if (errorPosition < 0) {
		axLib::common->Printf("GL_PROGRAM_ERROR_POSITION_ARB < 0 with error\n");
	} else if (errorPosition >= program.Length()) {
		axLib::common->Printf("error at end of program\n");
	} else {
		// Shows up to 20 characters of context and then the rest of the program: position 50
		// prints from 30, position 10 from the start.
		const int start = errorPosition < 20 ? 0 : errorPosition - 20;
		axLib::common->Printf("error at %i:\n%s", errorPosition, program.Text() + start);
	}
}

// The program as the file holds it, r_splitShaders asking, beside it.
void WriteSplitProgram(const arbProgram_t &prog, const axStr &path, const axStr &program) {
	// "glprogs/interaction.vfp" is written as "glprogs/interaction.vp" or ".fp". The text is what
	// GL received, so with r_gammaInShader on a fragment program includes the injected correction.
	axStr split = path;
	split.StripFileExtension();
	split += prog.target == PT_VERTEX ? ".vp" : ".fp";
	axLib::fileSystem->WriteFile(split.Text(), program.Text(), program.Length(), "fs_savepath");
}

} // namespace

const arbProgram_t *R_ARBProgramRow(int progIndex) {
	return progIndex >= 0 && progIndex < MAX_ARB_PROGRAMS ? &progs[progIndex] : nullptr;
}

void R_LoadARBProgram(int progIndex) {
	// The index is not checked here; callers pass one of a filled row.
	arbProgram_t &prog = progs[progIndex];
	axStr path("glprogs/");
	path += prog.name;
	axLib::common->Printf("Loading external shader ARB2 == %s\n", path.Text());

	void *file = nullptr;
	if (axLib::fileSystem == nullptr || axLib::fileSystem->ReadFile(path.Text(), &file) < 0 || file == nullptr) {
		axLib::common->Printf(": File not found\n");
		return;
	}
	// The text has to be a copy of its own, because the file buffer is released at once and the
	// parsing below works on this string.
	axStr text(static_cast<const char *>(file));
	axLib::fileSystem->FreeFile(file);

	// Tested after the read, so a file that is absent is reported even without GL. The row keeps
	// its number, and R_ReloadARBPrograms can load it once GL is up.
	if (!glConfig.isInitialized || arbProgramDriver == nullptr) {
		return;
	}

	const char *header = nullptr;
	if (prog.target == PT_VERTEX) {
		if (!glConfig.hasVertexProgram) {
			axLib::common->Printf(": GL_VERTEX_PROGRAM_ARB not available\n");
			return;
		}
		header = "!!ARBvp";
	} else if (prog.target == PT_FRAGMENT) {
		if (!glConfig.hasFragmentProgram) {
			axLib::common->Printf(": GL_FRAGMENT_PROGRAM_ARB not available\n");
			return;
		}
		header = "!!ARBfp";
	}
	// A .vfp file can hold a vertex and a fragment program; the header picks the part for this
	// row's target and skips whatever stands before it. A row with neither target has no header
	// and ends as not found.
	const char *start = header ? std::strstr(text.Text(), header) : nullptr;
	if (start == nullptr) {
		axLib::common->Printf(": !!ARB not found\n");
		return;
	}
	// The first "END" behind the header closes the program, even if it is part of a longer word or
	// a comment.
	const char *end = std::strstr(start, "END");
	if (end == nullptr) {
		axLib::common->Printf(": END not found\n");
		return;
	}
	axStr program;
	// The 3 keeps the word "END" itself in the program.
	program.Append(start, static_cast<int>(end + 3 - start));
	// Done before the load, so the length and any error position refer to the rewritten text.
	if (prog.target == PT_FRAGMENT && cvarSystem->GetCVarBool("r_gammaInShader")) {
		program = R_InjectGammaCorrection(program.Text());
	}

	bool refused = false;
	int errorPosition = -1;
	axStr errorString;
	arbProgramDriver->LoadProgram(prog.target, prog.ident, program.Text(), program.Length(), refused, errorPosition,
		errorString);
	if (refused) {
		PrintProgramError(program, errorPosition, errorString);
		return;
	}
	// A position reported without a refusal also ends the load here, before a split copy is
	// written.
	if (errorPosition != -1) {
		axLib::common->Printf("\nGL_PROGRAM_ERROR_POSITION_ARB != -1 without error\n");
		return;
	}
	axLib::common->Printf("\n");
	if (r_splitShaders.GetBool()) {
		WriteSplitProgram(prog, path, program);
	}
}

int R_FindARBProgram(programTarget_t target, const char *name) {
	// Compared as the table would store it, so that a long name finds its
	// own row again.
	char stored[sizeof(progs[0].name)];
	// Cut to the 63 characters and NUL that a row can hold.
	axStr::Copynz(stored, name, sizeof(stored));
	const axStr wanted = WithoutExtension(stored);
	int i = 0;
	for (; i < MAX_ARB_PROGRAMS && progs[i].name[0]; i++) {
		// The target has to match as well, because a .vfp name stands in two rows: "Interaction"
		// finds number 1 as a vertex program and 6 as a fragment program.
		if (progs[i].target == target && axStr::CompareNoCase(WithoutExtension(progs[i].name).Text(), wanted.Text()) == 0) {
			return progs[i].ident;
		}
	}
	// Otherwise the loop stopped at the first row with an empty name, and i is the free row to
	// fill.
	if (i == MAX_ARB_PROGRAMS) {
		axLib::common->Printf("R_FindARBProgram: MAX_ARB_PROGRAMS (%i) reached, \"%s\" not added\n", MAX_ARB_PROGRAMS, name);
		return 0;
	}
	progs[i].target = target;
	// Numbered at once, not at its first load: a material parsed before GL
	// exists, or before its file does, keeps the program it names.
	progs[i].ident = i + PROG_FIRST_DYNAMIC;
	// The name must be in place before the load, which builds the path from it; it also makes the
	// row visible to later searches.
	std::memcpy(progs[i].name, stored, sizeof(stored));
	R_LoadARBProgram(i);
	// Returned even if the load failed, so the same name finds this row again instead of taking
	// another.
	return progs[i].ident;
}

void R_ReloadARBPrograms() {
	axLib::common->Printf("----- R_ReloadARBPrograms -----\n");
	// Rows are filled without gaps, so the first empty name ends the table.
	for (int i = 0; i < MAX_ARB_PROGRAMS && progs[i].name[0]; i++) {
		R_LoadARBProgram(i);
	}
	axLib::common->Printf("-------------------------------\n");
}

const char *R_ARBProgramName(int program, programTarget_t *target) {
	// 0 is both R_FindARBProgram's failure value and the number in unused rows, so it never names
	// a program.
	if (program <= 0) {
		return nullptr;
	}
	for (int i = 0; i < MAX_ARB_PROGRAMS && progs[i].name[0]; i++) {
		if (progs[i].ident == program) {
			if (target) {
				*target = progs[i].target;
			}
			return progs[i].name;
		}
	}
	return nullptr;
}
