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

	std::map<std::string, std::string> values;
	mutable std::vector<std::string> asked;

private:
	axCVarSystem *previous;
};

#endif
