// The Mem_ entry points, their statistics and axHeap, the allocator behind
// them while the engine runs.
#ifndef VORN3_LIB_CORE_HEAP_H
#define VORN3_LIB_CORE_HEAP_H

#include <atomic>
#include <cstddef>
#include <cstdint>

// Counted raw-block allocation over the system allocator. While the heap
// object exists the entry points count what they do; before Mem_Init and
// after Mem_Shutdown they are plain system calls.

struct axMemoryStats {
	int32_t count;
	int32_t minSize;
	int32_t maxSize;
	int32_t totalSize;
};
static_assert(sizeof(axMemoryStats) == 16, "axMemoryStats is four 32-bit fields");

void Mem_Init();
void Mem_Shutdown();
void *Mem_Alloc(int size);
void Mem_Free(void *block);
void *Mem_AllocAligned(int size);
void Mem_FreeAligned(void *block);
void *Mem_AllocZeroed(int size);
char *Mem_DupString(const char *text);
void Mem_ReserveDefragBlock();
void Mem_TotalStats(axMemoryStats &out);
void Mem_FrameStats(axMemoryStats &allocs, axMemoryStats &frees);
void Mem_ResetFrameStats();
// The heap's count of blocks handed out minus blocks released; 0 without a heap.
int Mem_RunningCount();

// Handlers of the console commands "memoryDump" and "memoryDumpCompressed".
class axCmdArgs;
void Mem_Dump_f(const axCmdArgs &args);
void Mem_DumpCompressed_f(const axCmdArgs &args);

// The system allocator under every entry point. Tests replace it to see how
// the heap answers a refusal; nothing else changes it.
struct axSystemAllocator {
	void *(*alloc)(size_t bytes);
	void (*free)(void *block);
};
axSystemAllocator Mem_SetSystemAllocator(const axSystemAllocator &allocator);

// Offset of an aligned block's user pointer into the system block at the
// given address: the first 16-byte boundary that leaves room below it for
// the system block's address.
inline uintptr_t Mem_AlignedUserOffset(uintptr_t block) {
	uintptr_t user = (block + 15) & ~static_cast<uintptr_t>(15);
	if (user - block < sizeof(void *)) {
		user += 16;
	}
	return user - block;
}

struct axHeapPage {
	unsigned char *data;
	uint32_t dataSize;
	axHeapPage *next;
	axHeapPage *prev;
	uint32_t largestFreeSize;
	void *freeList;
};

struct axHeapMediumEntry {
	axHeapPage *page;
	uint32_t size;
	axHeapMediumEntry *prev;
	axHeapMediumEntry *next;
	axHeapMediumEntry *prevFree;
	axHeapMediumEntry *nextFree;
	uint32_t isFree;
};

// The heap object: the reserve block, the counters and a paged allocator
// with small, medium and large block managers. Sizes that follow from
// pointer-sized fields are computed for the host, so a page record and its
// data still make exactly 64 KiB.
class axHeap {
public:
	static constexpr uint32_t PAGE_RECORD_SIZE = sizeof(axHeapPage);
	static constexpr uint32_t STANDARD_PAGE_SIZE = 65536 - PAGE_RECORD_SIZE;
	// A page for N data bytes: the record, N bytes and slack to round data up to 8.
	static constexpr uint32_t PAGE_OVERHEAD = PAGE_RECORD_SIZE + 7;
	static constexpr int SMALL_CLASSES = 33;
	static constexpr uint32_t SMALL_HEADER_SIZE = 2;
	static constexpr uint32_t SMALL_FIRST_OFFSET = 8 - SMALL_HEADER_SIZE;
	// A free small block keeps its list link in its first user bytes.
	static constexpr uint32_t SMALL_MIN_REQUEST = sizeof(void *);
	static constexpr uint32_t MEDIUM_HEADER_SIZE = (sizeof(axHeapMediumEntry) + 1 + 7) & ~7u;
	static constexpr uint32_t MEDIUM_SMALLEST_SIZE = 256 + MEDIUM_HEADER_SIZE;
	// The back pointer to the page, then the marker byte right below the user data.
	static constexpr uint32_t LARGE_HEADER_SIZE = (sizeof(void *) + 1 + 7) & ~7u;

	static constexpr unsigned char SMALL_ALLOC = 0xaa;
	static constexpr unsigned char MEDIUM_ALLOC = 0xbb;
	static constexpr unsigned char LARGE_ALLOC = 0xcc;
	static constexpr unsigned char INVALID_ALLOC = 0xdd;

	axHeap();
	~axHeap();
	axHeap(const axHeap &) = delete;
	axHeap &operator=(const axHeap &) = delete;

	void *Allocate(int bytes);
	void Free(void *block);
	void *AllocateAligned(int bytes);
	void FreeAligned(void *block);
	int BlockSize(void *block) const;
	void DumpPages() const;
	void AllocDefragBlock();

	void *SmallAlloc(uint32_t bytes);
	void SmallFree(void *block);
	void *MediumAlloc(uint32_t bytes);
	void *MediumAllocFromPage(axHeapPage *page, uint32_t need);
	void MediumFree(void *block);
	void *LargeAlloc(uint32_t bytes);
	void LargeFree(void *block);

	axHeapPage *NewPage(uint32_t bytes);
	void RetirePage(axHeapPage *page);
	void ReleasePage(axHeapPage *page);
	void ReleaseSparePage();

	// Size class of a small request, 0 to 32.
	static int SmallClass(uint32_t bytes);

	int RunningCount() const { return runningCount.load(std::memory_order_relaxed); }
	uint32_t PagesInUse() const { return pagesInUse; }
	bool HasDefragBlock() const { return defragBlock != nullptr; }

private:
	void *smallFreeLists[SMALL_CLASSES];
	axHeapPage *smallPage;
	uint32_t smallPageOffset;
	axHeapPage *smallUsedPages;
	axHeapPage *mediumFreeFirst;
	axHeapPage *mediumFreeLast;
	axHeapPage *mediumFullPages;
	axHeapPage *largePages;
	axHeapPage *sparePage;
	uint32_t pagesInUse;
	uint32_t pageSize;
	uint32_t pageRequests;
	uint32_t systemAllocs;
	std::atomic<int32_t> runningCount;
	void *defragBlock;

	void *RetryAfterDefrag(size_t systemBytes, int printed, int reported);
	void MediumPutLargestFirst(axHeapPage *page);
	void MediumUnlinkFree(axHeapPage *page, axHeapMediumEntry *entry);
};

#endif
