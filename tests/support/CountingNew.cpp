// The global operator new and delete over malloc and free, counted while an
// axCountingAllocator lives. Linked into the programs that count them, not
// into the support library, so that the others keep the sanitizer's own.
#include <cstdlib>
#include <new>

#include "tests/support/CountingAllocator.h"

void *operator new(std::size_t size) {
	axCountingAllocator::CountNew();
	if (void *block = std::malloc(size ? size : 1)) {
		return block;
	}
	throw std::bad_alloc();
}

void *operator new[](std::size_t size) {
	return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
	axCountingAllocator::CountNew();
	return std::malloc(size ? size : 1);
}

void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept {
	return operator new(size, tag);
}

void operator delete(void *block) noexcept {
	std::free(block);
}

void operator delete[](void *block) noexcept {
	std::free(block);
}

void operator delete(void *block, std::size_t) noexcept {
	std::free(block);
}

void operator delete[](void *block, std::size_t) noexcept {
	std::free(block);
}

void operator delete(void *block, const std::nothrow_t &) noexcept {
	std::free(block);
}

void operator delete[](void *block, const std::nothrow_t &) noexcept {
	std::free(block);
}
