// The interface that hands out navigation files by name.
#ifndef VORN3_FRAMEWORK_AAS_AASFILEMANAGER_H
#define VORN3_FRAMEWORK_AAS_AASFILEMANAGER_H

#include <cstdint>

class axAASFile;

// Hands out navigation files by name; each caller owns a file until it
// gives it back.
class axAASFileManager {
public:
	virtual ~axAASFileManager() = default;
	// A new file, or null when it cannot be loaded (Load has said why). A CRC
	// of 0 accepts the file whatever CRC it stores.
	virtual axAASFile *LoadAAS(const char *fileName, uint32_t mapFileCRC) = 0;
	virtual void FreeAAS(axAASFile *file) = 0;
};

extern axAASFileManager *aasFileManager;

#endif
