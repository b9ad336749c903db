// Console variables: their flags, the declared variable and the registry's
// interface.
#ifndef VORN3_FRAMEWORK_CVARSYSTEM_H
#define VORN3_FRAMEWORK_CVARSYSTEM_H

#include <cstdint>

class axCmdArgs;
class axDict;
class axFile;

// Flags of a console variable. The type is bool, integer or float, or none
// of the three for a string.
enum axCVarFlags : int32_t {
	CVAR_ALL = -1,
	CVAR_BOOL = 0x1,
	CVAR_INTEGER = 0x2,
	CVAR_FLOAT = 0x4,
	CVAR_SYSTEM = 0x8,
	CVAR_RENDERER = 0x10,
	CVAR_SOUND = 0x20,
	CVAR_GUI = 0x40,
	CVAR_GAME = 0x80,
	CVAR_TOOL = 0x100,
	CVAR_USERINFO = 0x200,
	CVAR_SERVERINFO = 0x400,
	CVAR_NETWORKSYNC = 0x800,
	CVAR_STATIC = 0x1000,
	CVAR_CHEAT = 0x2000,
	CVAR_NOCHEAT = 0x4000,
	CVAR_INIT = 0x8000,
	CVAR_ROM = 0x10000,
	CVAR_ARCHIVE = 0x20000,
	CVAR_MODIFIED = 0x40000,
};

// Receives one completion candidate.
typedef void (*argCompletionCallback_t)(const char *candidate);
// Offers the candidates for a tokenised command line.
typedef void (*completionFunc_t)(const axCmdArgs &args, argCompletionCallback_t callback);

// A console variable as code declares it: a static object in the file that
// uses it. Until registration it holds its own state; afterwards every read
// and write goes through `internal` to the registry's record, so a read costs
// one load and no lookup.
class axCVar {
public:
	axCVar(const char *name, const char *value, int32_t flags, const char *description,
		completionFunc_t valueCompletion = nullptr);
	axCVar(const char *name, const char *value, int32_t flags, const char *description,
		float valueMin, float valueMax, completionFunc_t valueCompletion = nullptr);
	axCVar(const char *name, const char *value, int32_t flags, const char *description,
		const char **valueStrings, completionFunc_t valueCompletion = nullptr);
	virtual ~axCVar() = default;

	axCVar(const axCVar &) = delete;
	axCVar &operator=(const axCVar &) = delete;

	const char *GetName() const { return internal->name; }
	const char *GetString() const { return internal->value; }
	const char *GetDescription() const { return internal->description; }
	int32_t GetFlags() const { return internal->flags; }
	float GetMinValue() const { return internal->minValue; }
	float GetMaxValue() const { return internal->maxValue; }
	const char **GetValueStrings() const { return internal->allowedValues; }
	completionFunc_t GetValueCompletion() const { return internal->completion; }

	bool GetBool() const { return internal->intValue != 0; }
	int GetInteger() const { return internal->intValue; }
	float GetFloat() const { return internal->floatValue; }

	bool IsModified() const { return (internal->flags & CVAR_MODIFIED) != 0; }
	void SetModified() { internal->flags |= CVAR_MODIFIED; }
	void ClearModified() { internal->flags &= ~CVAR_MODIFIED; }

	void SetString(const char *text) { internal->InternalSetString(text); }
	void SetBool(bool b) { internal->InternalSetBool(b); }
	void SetInteger(int i) { internal->InternalSetInteger(i); }
	void SetFloat(float f) { internal->InternalSetFloat(f); }

	// Registers every declaration made during static construction; called
	// once by start-up after the variable system's Init. Declarations made
	// afterwards register at once.
	static void RegisterPending();

protected:
	// The registry's record builds itself through this constructor.
	axCVar() = default;

	const char *name = nullptr;
	const char *value = nullptr;
	const char *description = nullptr;
	int32_t flags = 0;
	float minValue = 1.0f;
	float maxValue = -1.0f;
	const char **allowedValues = nullptr;
	completionFunc_t completion = nullptr;
	int32_t intValue = 0;
	float floatValue = 0.0f;
	axCVar *internal = this;
	axCVar *next = nullptr;

	virtual void InternalSetString(const char *) {}
	virtual void InternalSetBool(bool) {}
	virtual void InternalSetInteger(int) {}
	virtual void InternalSetFloat(float) {}

private:
	void Init(const char *newName, const char *newValue, int32_t newFlags, const char *newDescription,
		float valueMin, float valueMax, const char **valueStrings, completionFunc_t valueCompletion);

	static axCVar *pendingCVars;
	static bool pendingClosed;

	friend class axInternalCVar;
	friend class axCVarSystemLocal;
};

// The registry of console variables: one record per name, found ignoring
// case, kept in creation order for listing and writing.
class axCVarSystem {
public:
	virtual ~axCVarSystem() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	virtual bool IsInitialized() const = 0;

	// Links the declaration to the record of its name, creating or adopting it.
	virtual void Register(axCVar *declaration) = 0;
	// The record of the name, or null.
	virtual axCVar *Find(const char *name) = 0;

	// Sets the variable, creating a string variable when none exists; the
	// flags are added to it.
	virtual void SetCVarString(const char *name, const char *value, int32_t flags = 0) = 0;
	virtual void SetCVarBool(const char *name, bool value, int32_t flags = 0) = 0;
	virtual void SetCVarInteger(const char *name, int value, int32_t flags = 0) = 0;
	virtual void SetCVarFloat(const char *name, float value, int32_t flags = 0) = 0;

	// The variable's current text; the empty text when no variable has that name.
	virtual const char *GetCVarString(const char *name) const = 0;
	virtual bool GetCVarBool(const char *name) const = 0;
	virtual int GetCVarInteger(const char *name) const = 0;
	virtual float GetCVarFloat(const char *name) const = 0;

	// Handles a command line whose first word names a variable; false when
	// none has that name.
	virtual bool Command(const axCmdArgs &args) = 0;
	// Every variable's name, in creation order.
	virtual void CommandCompletion(argCompletionCallback_t callback) = 0;
	// The value completions of the variable that the line names.
	virtual void ArgCompletion(const char *cmdString, argCompletionCallback_t callback) = 0;

	// The OR of the flags of every variable changed since the bits were cleared.
	virtual void SetModifiedFlags(int32_t flags) = 0;
	virtual int32_t GetModifiedFlags() const = 0;
	virtual void ClearModifiedFlags(int32_t flags) = 0;

	// Sets every variable that has one of the flags back to its reset value.
	virtual void ResetFlaggedVariables(int32_t flags) = 0;
	virtual void RemoveFlaggedAutoCompletion(int32_t flags) = 0;
	// Writes one "<setCmd> name \"value\"" line per flagged variable.
	virtual void WriteFlaggedVariables(int32_t flags, const char *setCmd, axFile *f) const = 0;

	// Fills the system's own dictionary with the flagged variables; valid
	// until the next call.
	virtual const axDict *MoveCVarsToDict(int32_t flags) = 0;
	// Sets the existing variables that the dictionary names, as the server does.
	virtual void SetCVarsFromDict(const axDict &dict) = 0;
};

extern axCVarSystem *cvarSystem;

#endif
