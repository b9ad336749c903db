// The counted heap: small, medium and large pages, alignment and defragging.
#include "lib/core/Heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/RecordingCommon.h"

namespace {

// The tests work on two levels: the Mem_ functions with their process-wide counters, and separate
// axHeap objects whose small, medium and large allocators are called directly. Bytes just below a
// block tell which allocator made it, and PagesInUse shows when pages are taken or given back.
// Failure cases swap the system allocator for one that refuses requests and read the messages and
// fatal errors from a recording common object. The swapped allocator is global, so it has to be
// put back before other code allocates.
TEST(Heap, ZeroSizesAndNullsDoNothing) {
	axMemoryStats before, after;
	Mem_TotalStats(before);
	EXPECT_EQ(Mem_Alloc(0), nullptr);
	EXPECT_EQ(Mem_AllocAligned(0), nullptr);
	EXPECT_EQ(Mem_AllocZeroed(0), nullptr);
	Mem_Free(nullptr);
	Mem_FreeAligned(nullptr);
	Mem_TotalStats(after);
	EXPECT_EQ(after.count, before.count);
}

TEST(Heap, CountsBlocksButNotSizes) {
	axMemoryStats before, after;
	Mem_TotalStats(before);
	const int running = Mem_RunningCount();
	void *a = Mem_Alloc(10);
	void *b = Mem_Alloc(20);
	void *c = Mem_Alloc(30);
	Mem_Free(b);
	Mem_TotalStats(after);
	// Three allocations less one free leave two. Differences are compared because the counters
	// also hold blocks that other code in the process has allocated.
	EXPECT_EQ(after.count - before.count, 2);
	EXPECT_EQ(after.minSize, 0);
	EXPECT_EQ(after.maxSize, 0);
	EXPECT_EQ(after.totalSize, 0);
	EXPECT_EQ(Mem_RunningCount() - running, 2);
	Mem_Free(a);
	Mem_Free(c);
}

TEST(Heap, FrameStatsReset) {
	axMemoryStats total, allocs, frees;
	// Gives the frame counters one allocation and one free, so that the reset has something to
	// clear.
	Mem_Free(Mem_Alloc(8));
	Mem_TotalStats(total);
	Mem_ResetFrameStats();
	Mem_FrameStats(allocs, frees);
	for (const axMemoryStats &s : { allocs, frees }) {
		EXPECT_EQ(s.count, 0);
		EXPECT_EQ(s.minSize, 0x0fffffff);
		EXPECT_EQ(s.maxSize, -1);
		EXPECT_EQ(s.totalSize, 0);
	}
	axMemoryStats again;
	Mem_TotalStats(again);
	EXPECT_EQ(again.count, total.count);
}

TEST(Heap, AlignedBlocksKeepTheirSystemBlockBelow) {
	for (int size : { 1, 15, 16, 17, 1000 }) {
		unsigned char *p = static_cast<unsigned char *>(Mem_AllocAligned(size));
		ASSERT_NE(p, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
		unsigned char *block;
		// The system block's address sits in the pointer-sized bytes right below the user pointer.
		// With 8-byte pointers the gap is at least 8 and at most 15 + 8 = 23 bytes.
		std::memcpy(&block, p - sizeof(void *), sizeof(void *));
		EXPECT_GE(p - block, static_cast<ptrdiff_t>(sizeof(void *)));
		EXPECT_LE(p - block, static_cast<ptrdiff_t>(15 + sizeof(void *)));
		std::memset(p, 0x5a, size);
		Mem_FreeAligned(p);
	}
	// The user pointer is the first 16-byte boundary with room for the address below it.
	EXPECT_EQ(Mem_AlignedUserOffset(16 * 7 + 13), 19u);
	// 112 is already a boundary but leaves no room below it for the address, so the pointer moves
	// on to 128.
	EXPECT_EQ(Mem_AlignedUserOffset(16 * 7), 16u);
	// From 120 the boundary 128 is 8 bytes away, just enough for an 8-byte pointer.
	EXPECT_EQ(Mem_AlignedUserOffset(16 * 7 + 8), 8u);
	// From 124 the boundary 128 leaves 4 bytes, enough for a 4-byte pointer only. With 8-byte
	// pointers the next boundary, 144, is taken, 20 bytes on.
	EXPECT_EQ(Mem_AlignedUserOffset(16 * 7 + 12), sizeof(void *) == 4 ? 4u : 20u);
}

TEST(Heap, ZeroedAndDuplicated) {
	unsigned char *z = static_cast<unsigned char *>(Mem_AllocZeroed(64));
	for (int i = 0; i < 64; i++) {
		EXPECT_EQ(z[i], 0);
	}
	Mem_Free(z);
	char *d = Mem_DupString("abc");
	EXPECT_STREQ(d, "abc");
	Mem_Free(d);
}

TEST(Heap, PageSizesFollowThePointerSize) {
	if (sizeof(void *) == 4) {
		EXPECT_EQ(axHeap::STANDARD_PAGE_SIZE, 65512u);
		EXPECT_EQ(axHeap::PAGE_OVERHEAD, 31u);
		EXPECT_EQ(axHeap::MEDIUM_HEADER_SIZE, 32u);
		// The smallest medium size is the header plus 256 bytes: 32 + 256 here and 64 + 256 = 320
		// with 8-byte pointers.
		EXPECT_EQ(axHeap::MEDIUM_SMALLEST_SIZE, 288u);
		EXPECT_EQ(axHeap::LARGE_HEADER_SIZE, 8u);
	} else {
		EXPECT_EQ(axHeap::STANDARD_PAGE_SIZE, 65488u);
		EXPECT_EQ(axHeap::MEDIUM_HEADER_SIZE, 64u);
		EXPECT_EQ(axHeap::MEDIUM_SMALLEST_SIZE, 320u);
		EXPECT_EQ(axHeap::LARGE_HEADER_SIZE, 16u);
	}
	// Page and record together fill 64 KB exactly: 65512 + 24 or 65488 + 48. A change to the
	// record's size has to change the page size with it.
	EXPECT_EQ(axHeap::STANDARD_PAGE_SIZE + axHeap::PAGE_RECORD_SIZE, 65536u);
}

TEST(Heap, SmallClasses) {
	// The smallest class must hold a free list link.
	const int smallest = sizeof(void *) == 4 ? 0 : 1;
	EXPECT_EQ(axHeap::SmallClass(1), smallest);
	// A block of class c takes 8 * (c + 1) bytes, two of them below the user pointer. Class 0 thus
	// has 6 usable bytes, too few for an 8-byte link.
	EXPECT_EQ(axHeap::SmallClass(6), smallest);
	EXPECT_EQ(axHeap::SmallClass(7), 1);
	EXPECT_EQ(axHeap::SmallClass(14), 1);
	EXPECT_EQ(axHeap::SmallClass(15), 2);
	// The last class: 8 * 33 - 2 = 262 usable bytes.
	EXPECT_EQ(axHeap::SmallClass(262), 32);
}

TEST(Heap, SmallBlocksAreReusedByClass) {
	axHeap heap;
	unsigned char *a = static_cast<unsigned char *>(heap.SmallAlloc(20));
	unsigned char *b = static_cast<unsigned char *>(heap.SmallAlloc(20));
	EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
	EXPECT_EQ(a[-1], axHeap::SMALL_ALLOC);
	// 20 bytes fall in class 2, whose blocks are 24 bytes apart with 22 usable. The memset below
	// fills all 22 and must not touch the next block's header.
	EXPECT_EQ(b - a, 24);
	std::memset(a, 1, 22);
	heap.SmallFree(a);
	EXPECT_EQ(a[-1], axHeap::INVALID_ALLOC);
	// 17 bytes also belong to class 2 (15 to 22), so the block just freed is handed out again.
	EXPECT_EQ(heap.SmallAlloc(17), a);
	EXPECT_EQ(heap.SmallAlloc(263), nullptr);
	// Filling more than a page moves on to a new one.
	for (int i = 0; i < 1000; i++) {
		ASSERT_NE(heap.SmallAlloc(200), nullptr);
	}
	// 200 bytes need blocks of 208, and 1000 of them make 208000 bytes, more than three pages can
	// hold.
	EXPECT_GE(heap.PagesInUse(), 4u);
}

TEST(Heap, SmallFreeOfABadClassIsFatal) {
	axCommonRecording common;
	axHeap heap;
	unsigned char *a = static_cast<unsigned char *>(heap.SmallAlloc(8));
	// The byte two below the user pointer holds the size class, and 40 lies above the last class,
	// 32.
	a[-2] = 40;
	EXPECT_THROW(heap.SmallFree(a), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.at(0), "SmallFree: invalid memory block");
}

TEST(Heap, MediumBlocksMergeWhenFreed) {
	axHeap heap;
	std::vector<void *> blocks;
	for (int i = 0; i < 5; i++) {
		void *p = heap.MediumAlloc(1000);
		ASSERT_NE(p, nullptr);
		EXPECT_EQ(static_cast<unsigned char *>(p)[-1], axHeap::MEDIUM_ALLOC);
		// Fills the whole block, so that a block laid out too short would damage its neighbour's
		// header and upset the merging below.
		std::memset(p, i, 1000);
		blocks.push_back(p);
	}
	// One page is the small heap's active page, which a new heap already has. The five medium
	// blocks share the other.
	EXPECT_EQ(heap.PagesInUse(), 2u);
	// Free two neighbours of a middle block, then the block: all three merge,
	// and the page serves one request of their joint size.
	heap.MediumFree(blocks[1]);
	heap.MediumFree(blocks[3]);
	heap.MediumFree(blocks[2]);
	// Merging turns the headers of two of the blocks into usable space. With 64-byte headers that
	// gives 3000 + 128 = 3128 bytes.
	void *joint = heap.MediumAlloc(3 * 1000 + 2 * axHeap::MEDIUM_HEADER_SIZE);
	EXPECT_EQ(heap.PagesInUse(), 2u);
	heap.MediumFree(joint);
	heap.MediumFree(blocks[0]);
	heap.MediumFree(blocks[4]);
	// A whole page is one free block again.
	EXPECT_NE(heap.MediumAlloc(axHeap::STANDARD_PAGE_SIZE - axHeap::MEDIUM_HEADER_SIZE), nullptr);
	EXPECT_EQ(heap.PagesInUse(), 2u);
	// A request as large as the page leaves no room for the block's header, so it is refused with
	// null.
	EXPECT_EQ(heap.MediumAlloc(axHeap::STANDARD_PAGE_SIZE), nullptr);
}

TEST(Heap, MediumPagesFillAndEmpty) {
	axHeap heap;
	std::vector<void *> blocks;
	for (int i = 0; i < 200; i++) {
		void *p = heap.MediumAlloc(3000);
		ASSERT_NE(p, nullptr);
		std::memset(p, 0x33, 3000);
		blocks.push_back(p);
	}
	const uint32_t pages = heap.PagesInUse();
	// Every second block stays in use, so no two freed blocks can merge with each other. Each hole
	// is still large enough for the same request, which is why refilling them needs no new page.
	for (size_t i = 0; i < blocks.size(); i += 2) {
		heap.MediumFree(blocks[i]);
	}
	for (size_t i = 0; i < blocks.size(); i += 2) {
		blocks[i] = heap.MediumAlloc(3000);
	}
	EXPECT_EQ(heap.PagesInUse(), pages);
	for (void *p : blocks) {
		heap.MediumFree(p);
	}
}

TEST(Heap, LargeBlocksOwnTheirPage) {
	axHeap heap;
	const uint32_t pages = heap.PagesInUse();
	unsigned char *a = static_cast<unsigned char *>(heap.LargeAlloc(100000));
	unsigned char *b = static_cast<unsigned char *>(heap.LargeAlloc(200000));
	EXPECT_EQ(a[-1], axHeap::LARGE_ALLOC);
	std::memset(a, 1, 100000);
	std::memset(b, 2, 200000);
	// Each large block takes one page of its own, whatever its size, and gives it back as soon as
	// it is freed.
	EXPECT_EQ(heap.PagesInUse(), pages + 2);
	heap.LargeFree(a);
	EXPECT_EQ(heap.PagesInUse(), pages + 1);
	heap.LargeFree(b);
	EXPECT_EQ(heap.PagesInUse(), pages);
}

TEST(Heap, DumpPagesListsEveryPage) {
	axCommonRecording common;
	axHeap heap;
	void *large = heap.LargeAlloc(70000);
	heap.DumpPages();
	EXPECT_NE(common->printed.find("(small heap active page)"), std::string::npos);
	EXPECT_NE(common->printed.find("(fully used by large heap)"), std::string::npos);
	// The two pages are the small heap's active page and the one made for the large block.
	EXPECT_NE(common->printed.find("pages allocated : 2\n"), std::string::npos);
	heap.LargeFree(large);
}

// A system allocator that refuses everything above a limit.
size_t refuseAbove = 0;
// The allocator interface passes only a byte count, so the limit has to come from the variable
// above.
void *Refusing(size_t bytes) { return bytes > refuseAbove ? nullptr : std::malloc(bytes); }

// Installs the refusing allocator for the length of a scope and restores the earlier one at its
// end, also when an exception leaves the scope. There is a single shared limit, so two of these
// should not be alive at once.
struct RefusingAllocator {
	explicit RefusingAllocator(size_t limit) {
		refuseAbove = limit;
		previous = Mem_SetSystemAllocator({ Refusing, std::free });
	}
	~RefusingAllocator() { Mem_SetSystemAllocator(previous); }
	axSystemAllocator previous;
};

TEST(Heap, DefragBlockHalvesUntilGrantedAndGivesUpAtZero) {
	axCommonRecording common;
	axHeap heap;
	{
		// With a limit of 3 MB a request for 4 MB is refused and its half, 2 MB, is granted.
		RefusingAllocator refuse(3 * 1024 * 1024);
		heap.AllocDefragBlock();
	}
	EXPECT_TRUE(heap.HasDefragBlock());
	EXPECT_EQ(common->printed, "Allocated a 2 mb defrag block\n");

	axHeap starved;
	// Declared after the heap, so the heap is built with the normal allocator and outlives the
	// refusal. A limit of 0 turns down each request until halving reaches zero.
	RefusingAllocator refuse(0);
	starved.AllocDefragBlock();
	EXPECT_FALSE(starved.HasDefragBlock());
}

TEST(Heap, AlignedAllocationRetriesAfterFreeingTheDefragBlock) {
	axCommonRecording common;
	axHeap heap;
	{
		RefusingAllocator refuse(1024 * 1024);
		heap.AllocDefragBlock();
	}
	// Drops the message about the reserve, so that the check further down sees the allocation's
	// own output first.
	common->Clear();
	{
		// The first request fails, the retry after freeing the reserve succeeds.
		static int calls;
		// The lambda has no captures, so the counter is static, and it is set here because a
		// static is initialised only once.
		calls = 0;
		axSystemAllocator previous = Mem_SetSystemAllocator(
			{ [](size_t bytes) -> void * {
				 ++calls;
				 return calls == 1 || bytes > 1024 * 1024 ? nullptr : std::malloc(bytes);
			 },
			  std::free });
		void *p = heap.AllocateAligned(100);
		// The allocator goes back before the ASSERT, which leaves the test on failure and would
		// otherwise keep the failing one installed.
		Mem_SetSystemAllocator(previous);
		ASSERT_NE(p, nullptr);
		heap.FreeAligned(p);
	}
	// rfind with position 0 can match only at the start, so this tests for a prefix.
	EXPECT_EQ(common->printed.rfind("Freeing defragBlock on alloc of 100.\n", 0), 0u);

	RefusingAllocator refuse(0);
	// The reserve was used up above, so nothing is left to free for a retry and the failure is
	// fatal.
	EXPECT_THROW(heap.AllocateAligned(100), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "malloc failure for 100");
}

TEST(Heap, ANegativeAlignedRequestIsRefusedNotServedSmall) {
	axCommonRecording common;
	axHeap heap;
	// Any block the system grants would be far smaller than the request's
	// magnitude; none may be handed out.
	RefusingAllocator refuse(1024 * 1024);
	// Adding up to 23 bytes of alignment room to -5 would give 18, which the system would grant,
	// so the sign of the request itself has to count.
	EXPECT_THROW(heap.AllocateAligned(-5), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "malloc failure for -5");
}

}
