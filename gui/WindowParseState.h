// The nesting of the window definition being read.
#ifndef VORN3_GUI_WINDOWPARSESTATE_H
#define VORN3_GUI_WINDOWPARSESTATE_H

class axParser;

// The nesting of window definitions, script blocks and expressions of the
// parse under way. Past MAX_GUI_NESTING levels the parser reports one error
// and every level ends.
void GUI_ResetParseNesting();
bool GUI_ParseNestingFailed();

class axGuiNesting {
public:
	explicit axGuiNesting(axParser *src);
	~axGuiNesting();
	axGuiNesting(const axGuiNesting &) = delete;
	axGuiNesting &operator=(const axGuiNesting &) = delete;
	// False once the limit was passed, here or deeper.
	bool Ok() const;
};

#include "gui/RegisterTable.h"

// Registers handed out as temporaries of the expression being built.
extern unsigned char temporaryRegisterMarks[MAX_EXPRESSION_REGISTERS];
// The one register array every evaluation runs over.
extern float sharedRegisters[MAX_EXPRESSION_REGISTERS];

#endif
