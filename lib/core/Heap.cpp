// The counted heap: small, medium and large pages over the system
// allocator, the defragmentation block, statistics and memory dumps.
#include "lib/core/Heap.h"

#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "lib/simd/Simd.h"

namespace {

// Serves raw memory requests straight from the system allocator or, while a heap object is
// published in mem_heap, through that object. An ordinary request takes one system block and is
// counted; an aligned one adds room for a back pointer and can give up the reserved block when the
// system refuses. The small, medium and large managers carve their blocks out of pages from
// NewPage. Allocate does not route to them, and a block must go back to the manager that made it.
// The counters are atomic, but the page lists are plain fields without a lock, so their callers
// must take turns.
axSystemAllocator systemAllocator = { std::malloc, std::free };

inline void *SystemAlloc(size_t bytes) { return systemAllocator.alloc(bytes); }
inline void SystemFree(void *block) { systemAllocator.free(block); }

// A statistics record that several threads may count into. The values are
// for display only, so relaxed order is enough.
struct axAtomicStats {
	std::atomic<int32_t> count;
	std::atomic<int32_t> minSize;
	std::atomic<int32_t> maxSize;
	std::atomic<int32_t> totalSize;

	void Reset() {
		// The minimum starts above and the maximum below the sizes expected, so the first Count
		// sets both. A first size of 0 leaves them both at 0.
		count.store(0, std::memory_order_relaxed);
		minSize.store(0x0fffffff, std::memory_order_relaxed);
		maxSize.store(-1, std::memory_order_relaxed);
		totalSize.store(0, std::memory_order_relaxed);
	}

	void Count(int32_t size) {
		count.fetch_add(1, std::memory_order_relaxed);
		int32_t seen = minSize.load(std::memory_order_relaxed);
		// A failed exchange reloads seen with the other thread's value, so the loop stops as soon
		// as that value is no larger than size.
		while (size < seen && !minSize.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
		}
		seen = maxSize.load(std::memory_order_relaxed);
		while (size > seen && !maxSize.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
		}
		// The heap keeps no block sizes, so the counted size is nearly always
		// 0: skip the add rather than pay for an atomic no-op on every call.
		if (size != 0) {
			totalSize.fetch_add(size, std::memory_order_relaxed);
		}
	}

	void CopyTo(axMemoryStats &out) const {
		// The fields are read one at a time, so a copy taken while other threads count can mix
		// values from different moments.
		out.count = count.load(std::memory_order_relaxed);
		out.minSize = minSize.load(std::memory_order_relaxed);
		out.maxSize = maxSize.load(std::memory_order_relaxed);
		out.totalSize = totalSize.load(std::memory_order_relaxed);
	}
};

// Follows the blocks now held: Mem_Alloc adds to it and Mem_Free subtracts. Mem_ResetFrameStats
// leaves it alone and clears only the two frame records.
axAtomicStats mem_total_allocs = { {0}, {0x0fffffff}, {-1}, {0} };
axAtomicStats mem_frame_allocs = { {0}, {0x0fffffff}, {-1}, {0} };
axAtomicStats mem_frame_frees = { {0}, {0x0fffffff}, {-1}, {0} };

std::atomic<axHeap *> mem_heap{ nullptr };

// The acquire pairs with the release store in Mem_Init: a thread that sees the pointer also sees
// the fully built heap.
inline axHeap *CurrentHeap() { return mem_heap.load(std::memory_order_acquire); }

inline unsigned char *AlignUp8(unsigned char *p) {
	return reinterpret_cast<unsigned char *>((reinterpret_cast<uintptr_t>(p) + 7) & ~static_cast<uintptr_t>(7));
}

inline axHeapMediumEntry *MediumEntryOf(void *block) {
	return reinterpret_cast<axHeapMediumEntry *>(static_cast<unsigned char *>(block) - axHeap::MEDIUM_HEADER_SIZE);
}

inline unsigned char *MediumUserOf(axHeapMediumEntry *entry) {
	return reinterpret_cast<unsigned char *>(entry) + axHeap::MEDIUM_HEADER_SIZE;
}

// The medium and large page lists are doubly linked through next and prev.
void PushPage(axHeapPage *&head, axHeapPage *page) {
	// Only the head is maintained here. A list that also keeps a tail, as the medium free list
	// does, must update it in the caller.
	page->prev = nullptr;
	page->next = head;
	if (head) {
		head->prev = page;
	}
	head = page;
}

// A page without prev is taken to be the first of the given list, so naming the wrong list would
// overwrite that list's head. The links are cleared at the end, so read page->prev or page->next
// before the call.
void UnlinkPage(axHeapPage *&head, axHeapPage *page) {
	if (page->prev) {
		page->prev->next = page->next;
	} else {
		head = page->next;
	}
	if (page->next) {
		page->next->prev = page->prev;
	}
	page->next = page->prev = nullptr;
}

}

// Returns the old pair so that the caller can put it back. Blocks already handed out will be
// released through the new free function, which must therefore accept them.
axSystemAllocator Mem_SetSystemAllocator(const axSystemAllocator &allocator) {
	axSystemAllocator previous = systemAllocator;
	systemAllocator = allocator;
	return previous;
}

// ---------------------------------------------------------------------------
// The heap object
// ---------------------------------------------------------------------------

axHeap::axHeap()
	: smallPage(nullptr), smallPageOffset(0), smallUsedPages(nullptr), mediumFreeFirst(nullptr),
	  mediumFreeLast(nullptr), mediumFullPages(nullptr), largePages(nullptr), sparePage(nullptr), pagesInUse(0),
	  pageSize(STANDARD_PAGE_SIZE), pageRequests(0), systemAllocs(0), runningCount(0), defragBlock(nullptr) {
	for (void *&head : smallFreeLists) {
		head = nullptr;
	}
	// The small manager always has a current page, so SmallAlloc can use smallPage without a null
	// test.
	smallPage = NewPage(pageSize);
	smallPageOffset = SMALL_FIRST_OFFSET;
}

// Returns the pages, the spare and the reserve block. Blocks from Allocate are on no list and stay
// valid; Mem_Free can still release them without a heap.
axHeap::~axHeap() {
	if (smallPage) {
		RetirePage(smallPage);
	}
	auto retireList = [this](axHeapPage *page) {
		while (page) {
			// Read the link first, because RetirePage may release the record that holds it.
			axHeapPage *next = page->next;
			RetirePage(page);
			page = next;
		}
	};
	retireList(smallUsedPages);
	retireList(largePages);
	retireList(mediumFreeFirst);
	retireList(mediumFullPages);
	// This has to follow the lists: the first standard page retired above is parked in sparePage
	// instead of being released.
	ReleaseSparePage();
	if (defragBlock) {
		SystemFree(defragBlock);
	}
}

// A refusal comes back as null; the reserve block is spent only for aligned blocks and pages.
void *axHeap::Allocate(int bytes) {
	if (bytes == 0) {
		return nullptr;
	}
	runningCount.fetch_add(1, std::memory_order_relaxed);
	return SystemAlloc(static_cast<size_t>(bytes));
}

void axHeap::Free(void *block) {
	if (!block) {
		return;
	}
	runningCount.fetch_sub(1, std::memory_order_relaxed);
	SystemFree(block);
}

// Trades the reserve block for the refused request. The request is retried before a new reserve is
// taken, so the new reserve cannot swallow the memory just freed. NewPage passes the full system
// size as printed and the data size alone as reported.
void *axHeap::RetryAfterDefrag(size_t systemBytes, int printed, int reported) {
	void *block = nullptr;
	if (defragBlock) {
		axLib::common->Printf("Freeing defragBlock on alloc of %i.\n", printed);
		SystemFree(defragBlock);
		// Without this reset AllocDefragBlock would take the reserve as still present and return
		// at once.
		defragBlock = nullptr;
		block = SystemAlloc(systemBytes);
		AllocDefragBlock();
	}
	if (!block) {
		axLib::common->FatalError("malloc failure for %i", reported);
	}
	return block;
}

void *axHeap::AllocateAligned(int bytes) {
	// The system size of a negative request would wrap to a block smaller
	// than the alignment needs: no block can serve it.
	if (bytes < 0) {
		axLib::common->FatalError("malloc failure for %i", bytes);
	}
	// The user pointer lies 8 to 23 bytes into the block with 8-byte pointers, so 24 extra bytes
	// cover the worst case. A block at 0x1000 gives user 0x1010, since offset 0 leaves no room for
	// the back pointer; one at 0x1008 also gives 0x1010.
	const size_t systemBytes = static_cast<size_t>(bytes) + 16 + sizeof(void *);
	void *block = SystemAlloc(systemBytes);
	if (!block) {
		block = RetryAfterDefrag(systemBytes, bytes, bytes);
	}
	const uintptr_t address = reinterpret_cast<uintptr_t>(block);
	unsigned char *user = static_cast<unsigned char *>(block) + Mem_AlignedUserOffset(address);
	// FreeAligned finds the system block through this address, stored right below the user data.
	std::memcpy(user - sizeof(void *), &block, sizeof(void *));
	return user;
}

// The block must come from AllocateAligned and must not be null. Aligned blocks are never added to
// runningCount, so nothing is subtracted here.
void axHeap::FreeAligned(void *block) {
	void *systemBlock;
	std::memcpy(&systemBlock, static_cast<unsigned char *>(block) - sizeof(void *), sizeof(void *));
	SystemFree(systemBlock);
}

int axHeap::BlockSize(void *) const {
	return 0;
}

void axHeap::AllocDefragBlock() {
	if (defragBlock) {
		return;
	}
	// Halve the request after each refusal; give up when not even a byte is left.
	for (int32_t size = 0x40000000; size > 0; size >>= 1) {
		defragBlock = SystemAlloc(static_cast<size_t>(size));
		if (defragBlock) {
			axLib::common->Printf("Allocated a %i mb defrag block\n", size / (1024 * 1024));
			return;
		}
	}
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

axHeapPage *axHeap::NewPage(uint32_t bytes) {
	pageRequests++;
	axHeapPage *page;
	// Only an exact size match reuses the spare. It keeps its data pointer and dataSize, so just
	// the links need clearing.
	if (sparePage && sparePage->dataSize == bytes) {
		page = sparePage;
		sparePage = nullptr;
	} else {
		const size_t systemBytes = static_cast<size_t>(bytes) + PAGE_OVERHEAD;
		void *block = SystemAlloc(systemBytes);
		if (!block) {
			block = RetryAfterDefrag(systemBytes, static_cast<int>(systemBytes), static_cast<int>(bytes));
		}
		page = static_cast<axHeapPage *>(block);
		page->data = AlignUp8(reinterpret_cast<unsigned char *>(page + 1));
		page->dataSize = bytes;
		page->freeList = nullptr;
		page->largestFreeSize = 0;
		systemAllocs++;
	}
	page->prev = nullptr;
	page->next = nullptr;
	pagesInUse++;
	return page;
}

void axHeap::RetirePage(axHeapPage *page) {
	// Keeps one standard page for the next NewPage. With 8-byte pointers pageSize is 65488, so
	// freeing a large block of 65472 bytes, whose page adds a 16-byte header, can fill the slot. A
	// parked page no longer counts in pagesInUse.
	if (page->dataSize == pageSize && !sparePage) {
		sparePage = page;
	} else {
		ReleasePage(page);
	}
	pagesInUse--;
}

void axHeap::ReleasePage(axHeapPage *page) {
	SystemFree(page);
}

void axHeap::ReleaseSparePage() {
	if (sparePage) {
		ReleasePage(sparePage);
		sparePage = nullptr;
	}
}

// ---------------------------------------------------------------------------
// Small blocks: a 2-byte header (class, marker) in front of 6, 14, ... 262
// user bytes; a free block keeps its list link in its first user bytes.
// ---------------------------------------------------------------------------

int axHeap::SmallClass(uint32_t bytes) {
	if (bytes < SMALL_MIN_REQUEST) {
		bytes = SMALL_MIN_REQUEST;
	}
	const uint32_t userBytes = ((bytes + SMALL_HEADER_SIZE + 7) & ~7u) - SMALL_HEADER_SIZE;
	return static_cast<int>(userBytes / 8);
}

void *axHeap::SmallAlloc(uint32_t bytes) {
	const int sizeClass = SmallClass(bytes);
	if (sizeClass >= SMALL_CLASSES) {
		return nullptr;
	}
	const uint32_t userBytes = static_cast<uint32_t>(sizeClass) * 8 + 6;
	// The list holds header addresses, not user addresses. The class byte survives SmallFree, so
	// only the marker has to be renewed.
	if (void *head = smallFreeLists[sizeClass]) {
		unsigned char *header = static_cast<unsigned char *>(head);
		header[1] = SMALL_ALLOC;
		std::memcpy(&smallFreeLists[sizeClass], header + SMALL_HEADER_SIZE, sizeof(void *));
		return header + SMALL_HEADER_SIZE;
	}
	// The unused tail of the old page is given up. Full pages are linked through next alone and
	// stay until the destructor.
	if (userBytes + SMALL_HEADER_SIZE > pageSize - smallPageOffset) {
		smallPage->next = smallUsedPages;
		smallUsedPages = smallPage;
		smallPage = NewPage(pageSize);
		smallPageOffset = SMALL_FIRST_OFFSET;
	}
	unsigned char *header = smallPage->data + smallPageOffset;
	header[0] = static_cast<unsigned char>(sizeClass);
	header[1] = SMALL_ALLOC;
	// The offset starts at 6 and grows by multiples of 8, so every header sits 2 bytes before an
	// 8-byte boundary and the user data is aligned.
	smallPageOffset += userBytes + SMALL_HEADER_SIZE;
	return header + SMALL_HEADER_SIZE;
}

void axHeap::SmallFree(void *block) {
	unsigned char *header = static_cast<unsigned char *>(block) - SMALL_HEADER_SIZE;
	header[1] = INVALID_ALLOC;
	// The class byte alone selects the list, so the block must come from SmallAlloc. An index past
	// the last class would reach beyond smallFreeLists.
	const int sizeClass = header[0];
	if (sizeClass >= SMALL_CLASSES) {
		axLib::common->FatalError("SmallFree: invalid memory block");
	}
	// The link overwrites the first user bytes, so the contents are lost as soon as the block is
	// freed.
	std::memcpy(block, &smallFreeLists[sizeClass], sizeof(void *));
	smallFreeLists[sizeClass] = header;
}

// ---------------------------------------------------------------------------
// Medium blocks: a header in front of each block, blocks chained in address
// order and free blocks in a per-page list whose first block is the largest.
// ---------------------------------------------------------------------------

void axHeap::MediumUnlinkFree(axHeapPage *page, axHeapMediumEntry *entry) {
	if (entry->prevFree) {
		entry->prevFree->nextFree = entry->nextFree;
	} else {
		page->freeList = entry->nextFree;
	}
	if (entry->nextFree) {
		entry->nextFree->prevFree = entry->prevFree;
	}
	entry->prevFree = nullptr;
	entry->nextFree = nullptr;
}

// Moves the page's largest free block to the front of its free list and
// records its size, so that a search can trust the first block.
void axHeap::MediumPutLargestFirst(axHeapPage *page) {
	// Must run after every change to a page's free blocks: MediumAlloc picks pages by
	// largestFreeSize, and MediumAllocFromPage takes the first block without searching. Among
	// equal sizes the earlier one wins.
	axHeapMediumEntry *first = static_cast<axHeapMediumEntry *>(page->freeList);
	axHeapMediumEntry *largest = first;
	for (axHeapMediumEntry *e = first; e; e = e->nextFree) {
		if (e->size > largest->size) {
			largest = e;
		}
	}
	if (largest != first) {
		MediumUnlinkFree(page, largest);
		largest->nextFree = first;
		first->prevFree = largest;
		page->freeList = largest;
	}
	page->largestFreeSize = largest ? largest->size : 0;
}

void *axHeap::MediumAllocFromPage(axHeapPage *page, uint32_t need) {
	// The caller guarantees that the first free block holds at least need bytes, header included.
	axHeapMediumEntry *best = static_cast<axHeapMediumEntry *>(page->freeList);
	axHeapMediumEntry *entry;
	if (best->size >= need + MEDIUM_SMALLEST_SIZE) {
		// Cut the block from the end of the free one.
		entry = reinterpret_cast<axHeapMediumEntry *>(reinterpret_cast<unsigned char *>(best) + best->size - need);
		entry->page = page;
		entry->prev = best;
		entry->next = best->next;
		if (entry->next) {
			entry->next->prev = entry;
		}
		// The remainder keeps its header and its place in the free list; only its size and next
		// change. With 8-byte pointers a request of 1000 needs 1064 bytes, so a fresh page of
		// 65488 keeps 64424 free.
		best->next = entry;
		entry->prevFree = nullptr;
		entry->nextFree = nullptr;
		entry->size = need;
		entry->isFree = 0;
		best->size -= need;
	} else {
		// The rest would be under MEDIUM_SMALLEST_SIZE, so the whole block is handed out. Its size
		// stays unchanged, and the surplus returns with it on free.
		entry = best;
		MediumUnlinkFree(page, entry);
		entry->isFree = 0;
	}
	MediumPutLargestFirst(page);
	unsigned char *user = MediumUserOf(entry);
	// The header size is rounded up with one byte to spare, so the marker lies past the entry's
	// fields.
	user[-1] = MEDIUM_ALLOC;
	return user;
}

void *axHeap::MediumAlloc(uint32_t bytes) {
	const uint32_t need = ((bytes + 7) & ~7u) + MEDIUM_HEADER_SIZE;
	// The first test is needed because rounding wraps for huge values: 0xffffffff would give a
	// need of just the header size and pass the second test.
	if (bytes > pageSize || need > (pageSize & ~7u)) {
		return nullptr;
	}
	axHeapPage *page = mediumFreeFirst;
	while (page && page->largestFreeSize < need) {
		page = page->next;
	}
	if (!page) {
		page = NewPage(pageSize);
		// PushPage sets only the head, so an empty list needs its tail set here.
		if (!mediumFreeFirst) {
			mediumFreeLast = page;
		}
		PushPage(mediumFreeFirst, page);

		axHeapMediumEntry *whole = reinterpret_cast<axHeapMediumEntry *>(page->data);
		whole->page = page;
		whole->size = pageSize & ~7u;
		whole->prev = whole->next = nullptr;
		whole->prevFree = whole->nextFree = nullptr;
		whole->isFree = 1;
		page->freeList = whole;
		page->largestFreeSize = whole->size;
	}

	void *user = MediumAllocFromPage(page, need);

	// A page counts as full below this threshold even if small free blocks remain in it.
	// MediumFree uses the same limit to tell which list a page is on.
	if (page->largestFreeSize < MEDIUM_SMALLEST_SIZE) {
		// No usable free block left: move the page to the full list.
		if (page == mediumFreeLast) {
			mediumFreeLast = page->prev;
		}
		UnlinkPage(mediumFreeFirst, page);
		PushPage(mediumFullPages, page);
	} else if (page != mediumFreeFirst) {
		// Rotate the list so the next search starts where this one succeeded.
		mediumFreeLast->next = mediumFreeFirst;
		mediumFreeFirst->prev = mediumFreeLast;
		// The page is not the first, so prev is a real page and becomes the tail where the ring is
		// cut. With pages A, B, C and a block taken from B, the order becomes B, C, A.
		mediumFreeLast = page->prev;
		mediumFreeLast->next = nullptr;
		page->prev = nullptr;
		mediumFreeFirst = page;
	}
	return user;
}

void axHeap::MediumFree(void *block) {
	static_cast<unsigned char *>(block)[-1] = INVALID_ALLOC;
	axHeapMediumEntry *entry = MediumEntryOf(block);
	axHeapPage *page = entry->page;
	// Read before merging, because MediumPutLargestFirst rewrites the size. It tells which list
	// the page is on now.
	const bool wasPartlyFree = page->largestFreeSize >= MEDIUM_SMALLEST_SIZE;

	// Free neighbours are merged at every free, so two free blocks never lie side by side and one
	// look each way is enough. Freeing 1064 bytes between free blocks of 400 and 600 leaves one of
	// 2064.
	if (entry->prev && entry->prev->isFree) {
		axHeapMediumEntry *prev = entry->prev;
		// The previous block is already on the free list, so it just grows; the freed header
		// becomes part of its space.
		prev->size += entry->size;
		prev->next = entry->next;
		if (entry->next) {
			entry->next->prev = prev;
		}
		entry = prev;
	} else {
		entry->prevFree = nullptr;
		entry->nextFree = static_cast<axHeapMediumEntry *>(page->freeList);
		if (entry->nextFree) {
			entry->nextFree->prevFree = entry;
		}
		page->freeList = entry;
		entry->isFree = 1;
	}

	if (axHeapMediumEntry *next = entry->next; next && next->isFree) {
		entry->size += next->size;
		entry->next = next->next;
		if (next->next) {
			next->next->prev = entry;
		}
		// The absorbed block must leave the free list, as its header now lies inside the merged
		// block.
		MediumUnlinkFree(page, next);
	}

	MediumPutLargestFirst(page);

	if (!wasPartlyFree && page->largestFreeSize >= MEDIUM_SMALLEST_SIZE) {
		UnlinkPage(mediumFullPages, page);
		// Joins at the tail, so searches still begin at the page that served last. UnlinkPage has
		// already cleared next. A page that becomes wholly free stays on this list until the
		// destructor.
		page->prev = mediumFreeLast;
		if (mediumFreeLast) {
			mediumFreeLast->next = page;
		} else {
			mediumFreeFirst = page;
		}
		mediumFreeLast = page;
	}
}

// ---------------------------------------------------------------------------
// Large blocks: one page each, the page's address at the start of its data.
// ---------------------------------------------------------------------------

void *axHeap::LargeAlloc(uint32_t bytes) {
	axHeapPage *page = NewPage(bytes + LARGE_HEADER_SIZE);
	// LargeFree reads the page address back from here. The header leaves a separate byte for the
	// marker, so writing the marker does not damage the address.
	std::memcpy(page->data, &page, sizeof(page));
	unsigned char *user = page->data + LARGE_HEADER_SIZE;
	user[-1] = LARGE_ALLOC;
	PushPage(largePages, page);
	return user;
}

void axHeap::LargeFree(void *block) {
	unsigned char *user = static_cast<unsigned char *>(block);
	user[-1] = INVALID_ALLOC;
	axHeapPage *page;
	std::memcpy(&page, user - LARGE_HEADER_SIZE, sizeof(page));
	// Unlink first: RetirePage may release the record that holds the links.
	UnlinkPage(largePages, page);
	RetirePage(page);
}

// The spare page is neither listed nor included in the total.
void axHeap::DumpPages() const {
	for (const axHeapPage *p = smallUsedPages; p; p = p->next) {
		axLib::common->Printf("%p  bytes %-8d  (in use by small heap)\n", static_cast<void *>(p->data), p->dataSize);
	}
	if (smallPage) {
		axLib::common->Printf("%p  bytes %-8d  (small heap active page)\n", static_cast<void *>(smallPage->data),
							  smallPage->dataSize);
	}
	for (const axHeapPage *p = mediumFullPages; p; p = p->next) {
		axLib::common->Printf("%p  bytes %-8d  (completely used by medium heap)\n", static_cast<void *>(p->data),
							  p->dataSize);
	}
	for (const axHeapPage *p = mediumFreeFirst; p; p = p->next) {
		axLib::common->Printf("%p  bytes %-8d  (partially used by medium heap)\n", static_cast<void *>(p->data),
							  p->dataSize);
	}
	for (const axHeapPage *p = largePages; p; p = p->next) {
		axLib::common->Printf("%p  bytes %-8d  (fully used by large heap)\n", static_cast<void *>(p->data),
							  p->dataSize);
	}
	axLib::common->Printf("pages allocated : %d\n", pagesInUse);
}

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------

void Mem_Init() {
	mem_heap.store(new axHeap, std::memory_order_release);
	Mem_ResetFrameStats();
}

void Mem_Shutdown() {
	// Unpublishing the pointer before the delete sends later calls to the system allocator instead
	// of a heap being destroyed.
	axHeap *heap = mem_heap.exchange(nullptr, std::memory_order_acq_rel);
	delete heap;
}

void *Mem_Alloc(int size) {
	if (size == 0) {
		return nullptr;
	}
	axHeap *heap = CurrentHeap();
	// Blocks taken without a heap enter no statistics.
	if (!heap) {
		return SystemAlloc(static_cast<size_t>(size));
	}
	void *block = heap->Allocate(size);
	const int counted = heap->BlockSize(block);
	mem_frame_allocs.Count(counted);
	mem_total_allocs.Count(counted);
	return block;
}

void Mem_Free(void *block) {
	if (!block) {
		return;
	}
	axHeap *heap = CurrentHeap();
	if (!heap) {
		SystemFree(block);
		return;
	}
	// The size is asked for before the block is released.
	const int counted = heap->BlockSize(block);
	mem_frame_frees.Count(counted);
	mem_total_allocs.count.fetch_sub(1, std::memory_order_relaxed);
	if (counted != 0) {
		mem_total_allocs.totalSize.fetch_sub(counted, std::memory_order_relaxed);
	}
	heap->Free(block);
}

void *Mem_AllocAligned(int size) {
	if (size == 0) {
		return nullptr;
	}
	axHeap *heap = CurrentHeap();
	if (!heap) {
		// No back pointer is written here, and Mem_FreeAligned picks its path by whether a heap
		// exists. An aligned block must therefore be freed in the same state, with or without a
		// heap, in which it was allocated.
		return SystemAlloc(static_cast<size_t>(size));
	}
	return heap->AllocateAligned(size);
}

void Mem_FreeAligned(void *block) {
	if (!block) {
		return;
	}
	axHeap *heap = CurrentHeap();
	if (!heap) {
		SystemFree(block);
		return;
	}
	heap->FreeAligned(block);
}

void *Mem_AllocZeroed(int size) {
	void *block = Mem_Alloc(size);
	// Null covers both a zero size and a refusal. SIMDProcessor must be set up before the first
	// call.
	if (block) {
		SIMDProcessor->Memset(block, 0, size);
	}
	return block;
}

char *Mem_DupString(const char *text) {
	// The terminator is included, so the length is at least 1 and the zero-size path is not taken.
	// The text must not be null; the caller releases the copy with Mem_Free.
	const size_t length = std::strlen(text) + 1;
	char *copy = static_cast<char *>(Mem_Alloc(static_cast<int>(length)));
	if (copy) {
		std::memcpy(copy, text, length);
	}
	return copy;
}

void Mem_ReserveDefragBlock() {
	// Needs a live heap, so call it only between Mem_Init and Mem_Shutdown. A second call keeps
	// the existing reserve.
	CurrentHeap()->AllocDefragBlock();
}

void Mem_TotalStats(axMemoryStats &out) {
	mem_total_allocs.CopyTo(out);
}

// Reading does not clear the records; the caller starts a new frame with Mem_ResetFrameStats.
void Mem_FrameStats(axMemoryStats &allocs, axMemoryStats &frees) {
	mem_frame_allocs.CopyTo(allocs);
	mem_frame_frees.CopyTo(frees);
}

void Mem_ResetFrameStats() {
	mem_frame_allocs.Reset();
	mem_frame_frees.Reset();
}

int Mem_RunningCount() {
	axHeap *heap = CurrentHeap();
	return heap ? heap->RunningCount() : 0;
}

// Memory dumps are not kept by this heap: the commands exist and do nothing.
void Mem_Dump_f(const axCmdArgs &) {}
void Mem_DumpCompressed_f(const axCmdArgs &) {}
