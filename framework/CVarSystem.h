#ifndef VORN3_FRAMEWORK_CVARSYSTEM_H
#define VORN3_FRAMEWORK_CVARSYSTEM_H

// The console-variable system.
class axCVarSystem {
public:
	virtual ~axCVarSystem() = default;

	// The variable's current text; the empty text when no variable has that name.
	virtual const char *GetCVarString(const char *name) const = 0;
};

#endif
