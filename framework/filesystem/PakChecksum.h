// The checksum that names a pak everywhere.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_PAKCHECKSUM_H
#define VORN3_FRAMEWORK_FILESYSTEM_PAKCHECKSUM_H

#include <cstdint>

// The checksum that names a pak everywhere (pure lists, addon dependencies,
// downloads): the MD4 digest of the CRCs of its non-empty members, each as
// four little-endian bytes in directory order, folded by reading the four
// digest words least significant byte first. Peers compare it, so it is the
// same on both byte orders.
uint32_t PakChecksum(const uint32_t *crcs, int count);

#endif
