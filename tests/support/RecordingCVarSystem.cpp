// The recording console-variable system: installing it and reading its variables.
#include "tests/support/RecordingCVarSystem.h"

#include <cstdlib>

#include "lib/core/Lib.h"

// Takes over axLib::cvarSystem while it lives and answers reads from a map, logging each name
// read, unset ones included. Overlapping instances must end in reverse order, since each puts back
// the pointer it found.
axRecordingCVarSystem::axRecordingCVarSystem() : previous(axLib::cvarSystem) {
	axLib::cvarSystem = this;
}

axRecordingCVarSystem::~axRecordingCVarSystem() {
	axLib::cvarSystem = previous;
}

const char *axRecordingCVarSystem::GetCVarString(const char *name) const {
	asked.push_back(name);
	const auto found = values.find(name);
	return found == values.end() ? "" : found->second.c_str();
}

bool axRecordingCVarSystem::GetCVarBool(const char *name) const {
	// An unset name reads as false, and so does "true", since atoi finds no digits; "2" reads as
	// true.
	return std::atoi(GetCVarString(name)) != 0;
}
