// axOggStream, an Ogg Vorbis stream over a file image in memory.
#ifndef VORN3_SOUND_OGGSTREAM_H
#define VORN3_SOUND_OGGSTREAM_H

#include <cstdint>

struct stb_vorbis;

// An Ogg Vorbis stream over a file image in memory. The decoder works in a
// fixed arena of its own: a hostile header cannot make it allocate without
// bound, and nothing it takes outlives the close.
struct axOggStream {
	// False when the image is no stream the arena can hold.
	bool Open(const uint8_t *image, int length);
	void Close();

	stb_vorbis *stream = nullptr;
	void *arena = nullptr;
};

#endif
