// The ARB vertex and fragment program table and its driver.
#ifndef VORN3_RENDERER_ARBPROGRAMS_H
#define VORN3_RENDERER_ARBPROGRAMS_H

#include "lib/core/Str.h"

// The ARB vertex and fragment programs: a fixed table of the back end's own
// programs, which materials extend by name. Program text is read from
// "glprogs/" and handed to GL when a context exists; with gamma applied in
// shaders every fragment program gets the gamma correction appended.

#include <cstdint>

constexpr int MAX_ARB_PROGRAMS = 200;
// A row added at run time is numbered by its index plus this.
constexpr int PROG_FIRST_DYNAMIC = 14;

// What an ARB program runs on; none in a row past the table's end.
enum programTarget_t : int32_t {
	PT_NONE = 0,
	PT_VERTEX = 1,
	PT_FRAGMENT = 2,
};

struct arbProgram_t {
	programTarget_t target;
	// The number the program is bound by on the GL context.
	int ident;
	// Under "glprogs/"; an empty name ends the table.
	char name[64];
};

// The program numbers the back end binds.
enum programNumber_t {
	VPROG_INTERACTION = 1,
	VPROG_ENVIRONMENT = 2,
	VPROG_BUMPY_ENVIRONMENT = 3,
	VPROG_STENCIL_SHADOW = 4,
	VPROG_TEST = 5,
	FPROG_INTERACTION = 6,
	FPROG_ENVIRONMENT = 7,
	FPROG_BUMPY_ENVIRONMENT = 8,
	FPROG_TEST = 9,
	VPROG_AMBIENT = 10,
	FPROG_AMBIENT = 11,
	VPROG_GLASSWARP = 12,
	FPROG_GLASSWARP = 13,
};

// What hands program text to GL. Null while no GL context exists.
class axARBProgramDriver {
public:
	virtual ~axARBProgramDriver() = default;
	// Binds the program, hands GL the text and reports whether GL refused
	// it as an invalid operation, the driver's error position and its error
	// string.
	virtual void LoadProgram(programTarget_t target, int ident, const char *text, int length, bool &refused,
		int &errorPosition, axStr &errorString) = 0;
};
extern axARBProgramDriver *arbProgramDriver;

// The program number of the row of that target whose name equals the name,
// both without their extensions and compared without regard to case. A name
// not in the table fills a new row, numbered PROG_FIRST_DYNAMIC past its
// index and loaded at once; 0 once the table is full.
int R_FindARBProgram(programTarget_t target, const char *name);
void R_LoadARBProgram(int progIndex);
// Loads every row (the reloadARBprograms command).
void R_ReloadARBPrograms();
// The target and name of a program number; null for a number no row holds.
const char *R_ARBProgramName(int program, programTarget_t *target = nullptr);
// The row, for its name and number; null past the table.
const arbProgram_t *R_ARBProgramRow(int progIndex);

// A fragment program rewritten to write its colour through a temporary that
// the appended block corrects by program.env[4]: the first three channels
// saturated times its first three, then raised to its fourth; alpha kept.
// The text ends with its "END".
axStr R_InjectGammaCorrection(const char *program);

#endif
