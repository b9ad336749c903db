// SameBits, the byte comparison the head-control caches test inputs with.
#ifndef VORN3_GAME_AI_SAMEBITS_H
#define VORN3_GAME_AI_SAMEBITS_H

#include <cstring>

// Whether two values hold the same bytes: the head control keeps a result
// while every bit it came from stays, so that it is the same to the bit.
template <class T>
inline bool SameBits(const T &a, const T &b) {
	return std::memcmp(&a, &b, sizeof(T)) == 0;
}

#endif
