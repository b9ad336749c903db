// axRecordingCVarSystem: console variables over a map of texts, keeping every name asked for.
#ifndef VORN3_TESTS_SUPPORT_RECORDINGCVARSYSTEM_H
#define VORN3_TESTS_SUPPORT_RECORDINGCVARSYSTEM_H

#include <map>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"

// A console-variable system over a map of name to text that keeps every
// name it was asked for. While it lives it is installed as
// axLib::cvarSystem; it puts back what was there before when it ends.
class axRecordingCVarSystem : public axCVarSystem {
public:
	axRecordingCVarSystem();
	~axRecordingCVarSystem() override;
	axRecordingCVarSystem(const axRecordingCVarSystem &) = delete;
	axRecordingCVarSystem &operator=(const axRecordingCVarSystem &) = delete;

	const char *GetCVarString(const char *name) const override;
	// A variable's text read as an integer, non-zero for true.
	bool GetCVarBool(const char *name) const override;

	// The rest of the interface does nothing: the base library only reads.
	void Init() override {}
	void Shutdown() override {}
	bool IsInitialized() const override { return true; }
	void Register(axCVar *) override {}
	axCVar *Find(const char *) override { return nullptr; }
	void SetCVarString(const char *, const char *, int32_t = 0) override {}
	void SetCVarBool(const char *, bool, int32_t = 0) override {}
	void SetCVarInteger(const char *, int, int32_t = 0) override {}
	void SetCVarFloat(const char *, float, int32_t = 0) override {}
	int GetCVarInteger(const char *) const override { return 0; }
	float GetCVarFloat(const char *) const override { return 0.0f; }
	bool Command(const axCmdArgs &) override { return false; }
	void CommandCompletion(argCompletionCallback_t) override {}
	void ArgCompletion(const char *, argCompletionCallback_t) override {}
	void SetModifiedFlags(int32_t) override {}
	int32_t GetModifiedFlags() const override { return 0; }
	void ClearModifiedFlags(int32_t) override {}
	void ResetFlaggedVariables(int32_t) override {}
	void RemoveFlaggedAutoCompletion(int32_t) override {}
	void WriteFlaggedVariables(int32_t, const char *, axFile *) const override {}
	const axDict *MoveCVarsToDict(int32_t) override { return nullptr; }
	void SetCVarsFromDict(const axDict &) override {}

	std::map<std::string, std::string> values;
	mutable std::vector<std::string> asked;

private:
	axCVarSystem *previous;
};

#endif
