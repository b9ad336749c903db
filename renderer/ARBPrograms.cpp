#include "renderer/ARBPrograms.h"

#include "lib/core/List.h"
#include "lib/core/Str.h"

namespace {

struct arbProgram_t {
	int target;
	axStr name;
};

axList<arbProgram_t> &Programs() {
	static axList<arbProgram_t> programs;
	return programs;
}

} // namespace

int R_FindARBProgram(int target, const char *name) {
	axList<arbProgram_t> &programs = Programs();
	for (int i = 0; i < programs.Num(); i++) {
		if (programs[i].target == target && !axStr::CompareNoCase(programs[i].name.Text(), name)) {
			return i + 1;
		}
	}
	arbProgram_t program;
	program.target = target;
	program.name = name;
	programs.Append(program);
	return programs.Num();
}

const char *R_ARBProgramName(int program, int *target) {
	const axList<arbProgram_t> &programs = Programs();
	if (program < 1 || program > programs.Num()) {
		return nullptr;
	}
	if (target) {
		*target = programs[program - 1].target;
	}
	return programs[program - 1].name.Text();
}
