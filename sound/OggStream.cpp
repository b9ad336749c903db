#include "sound/OggStream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "lib/core/Heap.h"

namespace {

// Enough for every codebook and window size a Vorbis stream may declare at
// the rates the mixer takes.
constexpr int OGG_ARENA_BYTES = 0xC0000;

}  // namespace

bool axOggStream::Open(const uint8_t *image, int length) {
	Close();
	if (!image || length <= 0) {
		return false;
	}
	arena = Mem_Alloc(OGG_ARENA_BYTES);
	stb_vorbis_alloc alloc = { static_cast<char *>(arena), OGG_ARENA_BYTES };
	int error = 0;
	stream = stb_vorbis_open_memory(image, length, &error, &alloc);
	if (!stream) {
		Close();
		return false;
	}
	return true;
}

void axOggStream::Close() {
	if (stream) {
		stb_vorbis_close(stream);
		stream = nullptr;
	}
	Mem_Free(arena);
	arena = nullptr;
}
