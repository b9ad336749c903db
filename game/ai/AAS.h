#ifndef VORN3_GAME_AI_AAS_H
#define VORN3_GAME_AI_AAS_H

#include <cstdint>

class axAASFile;
class axAASSettings;

// The navigation of one traveller size in the running level: the level's
// navigation file of that type, when one was compiled.
class axAAS {
public:
	static axAAS *Alloc();

	axAAS() = default;
	~axAAS();
	axAAS(const axAAS &) = delete;
	axAAS &operator=(const axAAS &) = delete;

	// Loads the file (the map's name with the type's extension), dropping
	// the one before; false when it is missing or belongs to another
	// geometry.
	bool Init(const char *fileName, uint32_t mapFileCRC);
	// The loaded file's settings, or null.
	const axAASSettings *GetSettings() const;

private:
	axAASFile *file = nullptr;
};

#endif
