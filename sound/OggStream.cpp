// Opening and closing an Ogg Vorbis stream in its own arena, with the
// comment packet checked before it is decoded.
#include "sound/OggStream.h"

#include <cstring>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "lib/core/Heap.h"

namespace {

// Enough for every codebook and window size a Vorbis stream may declare at
// the rates the mixer takes.
constexpr int OGG_ARENA_BYTES = 0xC0000;

// The second packet of the stream (its comments), gathered from the pages
// that follow the first as the decoder reads them: contiguous pages, packets
// laced by segments of 255. Empty when the pages end before it does.
bool GatherCommentPacket(const uint8_t *image, int length, std::vector<uint8_t> &packet) {
	int64_t pos = 0;
	int packets = 0;
	while (pos + 27 <= length) {
		const uint8_t *page = image + pos;
		if (std::memcmp(page, "OggS", 4) != 0) {
			return false;
		}
		const int segments = page[26];
		if (pos + 27 + segments > length) {
			return false;
		}
		int64_t body = pos + 27 + segments;
		for (int s = 0; s < segments; s++) {
			const int bytes = page[27 + s];
			if (body + bytes > length) {
				return false;
			}
			if (packets == 1) {
				packet.insert(packet.end(), image + body, image + body + bytes);
			}
			body += bytes;
			if (bytes < 255 && ++packets == 2) {
				return true;
			}
		}
		pos = body;
	}
	return false;
}

// The decoder trusts the comment packet's lengths when it allocates and
// terminates the vendor and comment strings: a length past the packet, or a
// packet cut short (its missing bytes read as all ones), makes it write far
// outside its memory. Refuse such a stream before it sees it.
bool CommentPacketFits(const uint8_t *image, int length) {
	std::vector<uint8_t> packet;
	if (!GatherCommentPacket(image, length, packet)) {
		return false;
	}
	size_t at = 7;
	auto length32 = [&](uint32_t &value) {
		if (at + 4 > packet.size()) {
			return false;
		}
		value = packet[at] | (packet[at + 1] << 8) | (packet[at + 2] << 16) | (static_cast<uint32_t>(packet[at + 3]) << 24);
		at += 4;
		return true;
	};
	uint32_t vendor = 0, count = 0;
	if (at > packet.size() || !length32(vendor) || vendor > packet.size() - at) {
		return false;
	}
	at += vendor;
	if (!length32(count) || count > (packet.size() - at) / 4) {
		return false;
	}
	for (uint32_t i = 0; i < count; i++) {
		uint32_t bytes = 0;
		if (!length32(bytes) || bytes > packet.size() - at) {
			return false;
		}
		at += bytes;
	}
	return at < packet.size();
}

}  // namespace

bool axOggStream::Open(const uint8_t *image, int length) {
	Close();
	if (!image || length <= 0 || !CommentPacketFits(image, length)) {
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
