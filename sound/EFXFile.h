// axEFXFile, the level's reverb database, and axEFXEffect, one room.
#ifndef VORN3_SOUND_EFXFILE_H
#define VORN3_SOUND_EFXFILE_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"

class axLexer;

// One named room reverb: an OpenAL EAX-reverb effect.
struct axEFXEffect {
	axStr name;
	uint32_t effect = 0;
};

// The level's reverb database, read from its "efxs/<map>.efx" file.
class axEFXFile {
public:
	axEFXFile() { effects.SetGranularity(16); }
	~axEFXFile();
	axEFXFile(const axEFXFile &) = delete;
	axEFXFile &operator=(const axEFXFile &) = delete;

	// True when the file was read to its end; blocks with errors are
	// dropped and the rest still read.
	bool LoadFile(const char *fileName, bool OSPath);
	void Clear();
	// The first effect of the name, with case.
	bool FindEffect(const char *name, uint32_t &effect) const;
	int NumEffects() const { return effects.Num(); }

private:
	bool ReadEffect(axLexer &src, axEFXEffect *effect);
	static void FreeEffect(axEFXEffect *effect);

	axList<axEFXEffect *> effects;
};

#endif
