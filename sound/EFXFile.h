#ifndef VORN3_SOUND_EFXFILE_H
#define VORN3_SOUND_EFXFILE_H

#include <cstdint>

// The level's reverb database. This build reads no reverb files: every load
// finds nothing, so no effect is ever selected.
class axEFXFile {
public:
	bool LoadFile(const char *, bool) { return false; }
	void Clear() {}
	// The effect for an area number or name, 0 when there is none.
	uint32_t FindEffect(const char *) const { return 0; }
};

#endif
