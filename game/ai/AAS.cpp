/*
 * Holds at most one navigation file, handed back to aasFileManager on reload or destruction.
 */
#include "game/ai/AAS.h"

#include "game/ai/AASFile.h"
#include "game/ai/AASFileManager.h"

axAAS *axAAS::Alloc() {
	return new axAAS;
}

axAAS::~axAAS() {
	if (file) {
		aasFileManager->FreeAAS(file);
	}
}

bool axAAS::Init(const char *fileName, uint32_t mapFileCRC) {
	if (file) {
		aasFileManager->FreeAAS(file);
	}
	// A failed load still overwrites the freed pointer with null, so the destructor skips it.
	file = aasFileManager->LoadAAS(fileName, mapFileCRC);
	return file != nullptr;
}

const axAASSettings *axAAS::GetSettings() const {
	return file ? &file->settings : nullptr;
}
