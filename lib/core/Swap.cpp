// The byte and bit reversals behind the byte-order conversions.
#include "lib/core/Swap.h"

namespace axSwapDetail {

void ReverseElements(void *buffer, int elementSize, int count) {
	unsigned char *p = static_cast<unsigned char *>(buffer);
	if (elementSize == 2) {
		for (int i = 0; i < count; i++, p += 2) {
			unsigned char t = p[0];
			p[0] = p[1];
			p[1] = t;
		}
		return;
	}
	for (int i = 0; i < count; i++, p += elementSize) {
		for (int a = 0, b = elementSize - 1; a < b; a++, b--) {
			unsigned char t = p[a];
			p[a] = p[b];
			p[b] = t;
		}
	}
}

void ReverseBitField(void *buffer, int size) {
	unsigned char *p = static_cast<unsigned char *>(buffer);
	ReverseElements(p, size, 1);
	for (int i = 0; i < size; i++) {
		unsigned char b = p[i], r = 0;
		for (int bit = 0; bit < 8; bit++) {
			if (b & (1 << bit)) {
				r |= static_cast<unsigned char>(0x80 >> bit);
			}
		}
		p[i] = r;
	}
}

}
