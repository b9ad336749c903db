// The console variable registry's one implementation.
#ifndef VORN3_FRAMEWORK_CVARSYSTEMLOCAL_H
#define VORN3_FRAMEWORK_CVARSYSTEMLOCAL_H

#include "framework/CVarSystem.h"
#include "framework/InternalCVar.h"
#include "lib/core/Dict.h"
#include "lib/core/HashIndex.h"
#include "lib/core/List.h"

// The registry: records in creation order with a case-blind hash over their names.
class axCVarSystemLocal : public axCVarSystem {
public:
	axCVarSystemLocal();
	~axCVarSystemLocal() override;

	void Init() override;
	void Shutdown() override;
	bool IsInitialized() const override { return initialized; }

	void Register(axCVar *declaration) override;
	axCVar *Find(const char *name) override;

	void SetCVarString(const char *name, const char *value, int32_t flags = 0) override;
	void SetCVarBool(const char *name, bool value, int32_t flags = 0) override;
	void SetCVarInteger(const char *name, int value, int32_t flags = 0) override;
	void SetCVarFloat(const char *name, float value, int32_t flags = 0) override;

	const char *GetCVarString(const char *name) const override;
	bool GetCVarBool(const char *name) const override;
	int GetCVarInteger(const char *name) const override;
	float GetCVarFloat(const char *name) const override;

	bool Command(const axCmdArgs &args) override;
	void CommandCompletion(argCompletionCallback_t callback) override;
	void ArgCompletion(const char *cmdString, argCompletionCallback_t callback) override;

	void SetModifiedFlags(int32_t flags) override { modifiedFlags |= flags; }
	int32_t GetModifiedFlags() const override { return modifiedFlags; }
	void ClearModifiedFlags(int32_t flags) override { modifiedFlags &= ~flags; }

	void ResetFlaggedVariables(int32_t flags) override;
	void RemoveFlaggedAutoCompletion(int32_t flags) override;
	void WriteFlaggedVariables(int32_t flags, const char *setCmd, axFile *f) const override;

	const axDict *MoveCVarsToDict(int32_t flags) override;
	void SetCVarsFromDict(const axDict &dict) override;

	axInternalCVar *FindRecord(const char *name) const;
	// Sets an existing variable (forced: only the network-game checks apply)
	// and adds the flags, or creates it. Null when an existing variable
	// refused the change.
	axInternalCVar *SetOrCreate(const char *name, const char *value, int32_t flags);

	// Handlers of the console commands of the same names.
	static void Toggle_f(const axCmdArgs &args);
	static void Set_f(const axCmdArgs &args);
	static void SetS_f(const axCmdArgs &args);
	static void SetU_f(const axCmdArgs &args);
	static void SetT_f(const axCmdArgs &args);
	static void SetA_f(const axCmdArgs &args);
	static void Reset_f(const axCmdArgs &args);
	static void ListCvars_f(const axCmdArgs &args);
	static void Restart_f(const axCmdArgs &args);

	// Breaks the text into lines of at most width characters at blanks,
	// control characters, '/', ',' and '\', putting the indent text between
	// lines.
	static axStr WrapColumn(const char *text, int width, const char *indent);

private:
	bool initialized = false;
	axList<axInternalCVar *> vars;
	// The hash key of each record's name, by the same index.
	axList<int> nameKeys;
	axHashIndex nameHash;
	int32_t modifiedFlags = 0;
	axDict moveCVarsToDict;

	// Refuses, with a message, a name that the configuration file could not
	// give back as one name.
	axInternalCVar *Create(const char *name, const char *value, int32_t flags);
	static bool ReadsBackAsOneName(const char *name);
	void Add(axInternalCVar *record);
	// Destroys the record; the records after it move down one place.
	void RemoveRecord(int index);
	void ListVariables(const axCmdArgs &args, int32_t flags) const;
	void Restart();
	static void SetWithFlags(const axCmdArgs &args, int32_t flags);
};

extern axCVarSystemLocal cvarSystemLocal;

#endif
