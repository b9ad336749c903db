// CRC32_, the standard CRC-32, fed piece by piece or over one block.
#ifndef VORN3_LIB_HASH_CRC32_H
#define VORN3_LIB_HASH_CRC32_H

#include <cstdint>

// The standard reflected CRC-32 (polynomial 0xEDB88320), incremental and
// one-shot: Start, AddBytes and End give the same value as BlockChecksum.
void CRC32_Start(uint32_t &crc);
void CRC32_AddByte(uint32_t &crc, uint8_t b);
void CRC32_AddBytes(uint32_t &crc, const void *data, int length);
void CRC32_End(uint32_t &crc);
// 0 for no bytes.
uint32_t CRC32_BlockChecksum(const void *data, int length);

#endif
