// The CRC-32 table, built once, and the incremental and one-shot sums.
#include "lib/hash/Crc32.h"

namespace {

// Computes the CRC-32 a byte at a time through a table built at compile time. A sum goes from
// CRC32_Start through the add calls to CRC32_End, and its whole state is the caller's crc, so data
// may be divided between calls at will.
struct axCrcTable {
	uint32_t entry[256];
};

constexpr axCrcTable MakeCrcTable() {
	axCrcTable table{};
	for (uint32_t i = 0; i < 256; i++) {
		uint32_t c = i;
		for (int bit = 0; bit < 8; bit++) {
			c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
		}
		table.entry[i] = c;
	}
	return table;
}

constexpr axCrcTable crcTable = MakeCrcTable();
static_assert(crcTable.entry[1] == 0x77073096u, "the standard CRC-32 table");

}

void CRC32_Start(uint32_t &crc) {
	crc = 0xFFFFFFFFu;
}

void CRC32_AddByte(uint32_t &crc, uint8_t b) {
	crc = (crc >> 8) ^ crcTable.entry[(crc ^ b) & 0xFF];
}

void CRC32_AddBytes(uint32_t &crc, const void *data, int length) {
	const uint8_t *bytes = static_cast<const uint8_t *>(data);
	uint32_t c = crc;
	for (int i = 0; i < length; i++) {
		c = (c >> 8) ^ crcTable.entry[(c ^ bytes[i]) & 0xFF];
	}
	crc = c;
}

void CRC32_End(uint32_t &crc) {
	crc ^= 0xFFFFFFFFu;
}

uint32_t CRC32_BlockChecksum(const void *data, int length) {
	// Start followed directly by End also gives 0, so both ways agree on empty input.
	if (length == 0) {
		return 0;
	}
	uint32_t crc;
	CRC32_Start(crc);
	CRC32_AddBytes(crc, data, length);
	CRC32_End(crc);
	return crc;
}
