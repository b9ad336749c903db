// The registers that drive window variables from expressions.
#ifndef VORN3_GUI_REGISTERTABLE_H
#define VORN3_GUI_REGISTERTABLE_H

#include <cstdint>

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
// The same register and op limits as the materials' expressions.
#include "renderer/material/MaterialExpression.h"

class axDemoFile;
class axFile;
class axParser;
class axWinVar;
class axWindow;

// One window variable driven by expression results: the registers that
// hold its components.
class axRegister {
public:
	enum REGTYPE { VEC4 = 0, FLOAT, BOOL, INT, STRING, VEC2, VEC3, RECTANGLE, NUMTYPES };
	static const int REGCOUNT[NUMTYPES];

	axRegister(const char *name, int type);

	void SetToRegs(float *registers) const;
	void GetFromRegs(const float *registers);

	bool enabled;
	int16_t type;
	axStr name;
	int regCount;
	uint16_t regs[4];
	axWinVar *var = nullptr;
};

// The registers of one window, found by name.
class axRegisterTable {
public:
	axRegisterTable();
	~axRegisterTable();
	axRegisterTable(const axRegisterTable &) = delete;
	axRegisterTable &operator=(const axRegisterTable &) = delete;

	// Adds the register or re-points an existing one, reading its
	// expressions (or, for a string, its text) from the parser.
	void AddRegister(const char *name, int type, axParser *src, axWindow *win, axWinVar *var);
	// The same with constant components, one value per component, for
	// editing tools, which set values rather than parse them; a variable
	// of another kind gets no register.
	void AddConstantRegister(const char *name, int type, const float *values, axWindow *win, axWinVar *var);
	axRegister *FindRegister(const char *name) const;
	void SetToRegs(float *registers) const;
	void GetFromRegs(const float *registers);
	void Reset();
	int Num() const { return regs.Num(); }
	// Restoring fills the existing registers and answers false for a stream
	// of other registers: another count, type, component count or name, or
	// a register index beyond the shared array.
	void WriteToSaveGame(axFile *savefile) const;
	bool ReadFromSaveGame(axFile *savefile);
	// The registers without their variables. Reading replaces the table's
	// registers and answers false, leaving it empty, for a record cut short
	// or one of a type, component count or register index no table holds.
	void WriteToDemo(axDemoFile *demo) const;
	bool ReadFromDemo(axDemoFile *demo);
	axRegister *operator[](int i) const { return regs[i]; }

	// Sum of the lower-cased characters times their position plus 119.
	static int NameKey(const char *name);

private:
	// The register of the name, made (isNew, not yet in the table) or given
	// the new type, driving var.
	axRegister *Claim(const char *name, int type, axWinVar *var, bool &isNew);

	axList<axRegister *> regs;
	axHashIndex regHash;
};

#endif
