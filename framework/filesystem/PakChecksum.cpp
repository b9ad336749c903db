// The checksum that names a pak.
#include "framework/filesystem/PakChecksum.h"

#include "lib/core/Heap.h"
#include "lib/core/Swap.h"
#include "lib/hash/Md4.h"

uint32_t PakChecksum(const uint32_t *crcs, int count) {
	uint8_t *block = static_cast<uint8_t *>(Mem_Alloc(count * 4 + 1));
	for (int i = 0; i < count; i++) {
		block[i * 4 + 0] = static_cast<uint8_t>(crcs[i]);
		block[i * 4 + 1] = static_cast<uint8_t>(crcs[i] >> 8);
		block[i * 4 + 2] = static_cast<uint8_t>(crcs[i] >> 16);
		block[i * 4 + 3] = static_cast<uint8_t>(crcs[i] >> 24);
	}
	// MD4_BlockChecksum folds the words most significant byte first; the
	// pak rule reads them the other way, which is the fold's byte reversal.
	const uint32_t folded = MD4_BlockChecksum(block, count * 4);
	Mem_Free(block);
	return static_cast<uint32_t>(SwapRevLong(static_cast<int32_t>(folded)));
}
