// axTokenChain, a chain of heap tokens the parser builds.
#ifndef VORN3_LIB_TEXT_TOKENCHAIN_H
#define VORN3_LIB_TEXT_TOKENCHAIN_H

#include "lib/text/Token.h"

// Frees a chain of heap tokens linked through their next field.
inline void FreeTokenChain(axToken *first) {
	while (first) {
		axToken *next = first->next;
		delete first;
		first = next;
	}
}

// Links t at the end of the chain from first to last.
inline void AppendToChain(axToken *&first, axToken *&last, axToken *t) {
	t->next = nullptr;
	if (last) {
		last->next = t;
	} else {
		first = t;
	}
	last = t;
}

// A chain of heap tokens the parser is building: freed when it ends unless
// taken over with Release, so that an error raised half-way leaks nothing.
class axTokenChain {
public:
	axTokenChain() = default;
	~axTokenChain() { FreeTokenChain(first); }
	axTokenChain(const axTokenChain &) = delete;
	axTokenChain &operator=(const axTokenChain &) = delete;

	void Append(axToken *t) { AppendToChain(first, last, t); }
	void Release() { first = last = nullptr; }

	axToken *first = nullptr;
	axToken *last = nullptr;
};

#endif
