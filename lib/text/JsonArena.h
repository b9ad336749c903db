// JSONArena, the bump allocator a parsed JSON tree lives in.
#ifndef VORN3_LIB_TEXT_JSONARENA_H
#define VORN3_LIB_TEXT_JSONARENA_H

#include <cstddef>
#include <cstdint>

// The blocks a tree read from text takes its payloads from: bump allocation
// from chunks that grow as the tree does, all released at once with the
// root instead of one heap call per string, node and element array.
class JSONArena {
public:
	JSONArena() = default;
	~JSONArena();
	JSONArena(const JSONArena &) = delete;
	JSONArena &operator=(const JSONArena &) = delete;

	// Uninitialised room for bytes, aligned for any payload record.
	void *Alloc(size_t bytes) {
		bytes = (bytes + ALIGN - 1) & ~(ALIGN - 1);
		// Text before may have left the room unaligned.
		const size_t pad = (ALIGN - (reinterpret_cast<uintptr_t>(next) & (ALIGN - 1))) & (ALIGN - 1);
		if (pad + bytes > static_cast<size_t>(end - next)) {
			return AllocChunk(bytes);
		}
		void *block = next + pad;
		next += pad + bytes;
		return block;
	}
	// Room for text: not rounded up, the next block is aligned instead.
	char *AllocText(size_t bytes) {
		if (bytes > static_cast<size_t>(end - next)) {
			return static_cast<char *>(AllocChunk(bytes));
		}
		char *text = next;
		next += bytes;
		return text;
	}
	template <class T> T *AllocArray(int count) { return static_cast<T *>(Alloc(sizeof(T) * static_cast<size_t>(count))); }

	// Room for the payload of the value that owns the arena, which finds
	// the arena from it (OwnerOf) to release it with the payload.
	void *AllocRoot(size_t bytes) {
		char *slot = static_cast<char *>(Alloc(ALIGN + bytes));
		*reinterpret_cast<JSONArena **>(slot) = this;
		return slot + ALIGN;
	}
	static JSONArena *OwnerOf(const void *root) {
		return *reinterpret_cast<JSONArena *const *>(static_cast<const char *>(root) - ALIGN);
	}

private:
	static const size_t ALIGN = 8;
	static_assert(sizeof(JSONArena *) <= ALIGN, "the root's slot holds a pointer");
	static const size_t FIRST_CHUNK = 4096;
	// Below the heap's threshold for blocks mapped on their own, so that the
	// heap keeps released chunks for the next tree rather than unmapping them.
	static const size_t LARGEST_CHUNK = 1 << 16;

	struct alignas(ALIGN) Chunk {
		Chunk *previous;
	};
	static_assert(sizeof(Chunk) % ALIGN == 0, "chunk headers keep the room after them aligned");

	Chunk *chunks = nullptr;
	char *next = nullptr;
	char *end = nullptr;
	size_t chunkSize = FIRST_CHUNK;

	void *AllocChunk(size_t bytes);
};

#endif
