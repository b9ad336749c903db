// Pak checksum lists on the wire.
#ifndef VORN3_NETWORK_PAKCHECKSUMS_H
#define VORN3_NETWORK_PAKCHECKSUMS_H

#include <cstdint>

class axBitMsg;

// Pak checksum lists on the wire: int32 values ended by an int32 0.

enum pakListRead_t {
	PAK_LIST_OK = 0,
	// max values were read without the 0.
	PAK_LIST_TOO_LONG = 1,
};

// Reads a list into list[max], always zero-terminated. A list holds at most
// max - 2 checksums: reading the (max - 1)th value without having met the 0
// makes it too long. A message that ends before its 0 ends the list there.
// count receives the checksums kept.
pakListRead_t Net_ReadPakChecksums(const axBitMsg &msg, int32_t list[], int max, int &count);
// Writes the zero-terminated list and its 0.
void Net_WritePakChecksums(axBitMsg &msg, const int32_t list[]);
// "0x%x " for each checksum of the zero-terminated list.
void Net_FormatPakChecksums(const int32_t list[], char *text, int size);

#endif
