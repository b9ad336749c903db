#include "lib/core/WorkMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "lib/core/Exception.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RecordingCommon.h"

namespace {

bool OnStack(const void *p) {
	const char here = 0;
	const uintptr_t distance = reinterpret_cast<uintptr_t>(p) > reinterpret_cast<uintptr_t>(&here)
		? reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(&here)
		: reinterpret_cast<uintptr_t>(&here) - reinterpret_cast<uintptr_t>(p);
	return distance < 4 * 1024 * 1024;
}

// Takes bytes at depth levels of nesting and reports where the deepest went.
bool DeepestOnStack(int bytes, int depth) {
	axWorkScope scope;
	void *p = AX_WORK_BYTES(scope, bytes);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
	return depth > 1 ? DeepestOnStack(bytes, depth - 1) : OnStack(p);
}

struct axStackLimit {
	explicit axStackLimit(int bytes) { axWorkMemory::SetStackLimit(bytes); }
	~axStackLimit() { axWorkMemory::SetStackLimit(axWorkMemory::DEFAULT_STACK_LIMIT); }
};

TEST(WorkMemory, TheStackServesUpToTheLimitOverEveryLevel) {
	EXPECT_TRUE(DeepestOnStack(1000, 1));
	// Below the limit one by one, but not all together.
	EXPECT_TRUE(DeepestOnStack(50000, 4));
	EXPECT_FALSE(DeepestOnStack(50000, 6));
	EXPECT_FALSE(DeepestOnStack(axWorkMemory::DEFAULT_STACK_LIMIT, 1));
	axStackLimit none(0);
	EXPECT_FALSE(DeepestOnStack(16, 1));
}

TEST(WorkMemory, TheArenaKeepsItsBlocks) {
	axStackLimit none(0);
	DeepestOnStack(100000, 3);
	axCountingAllocator counting;
	for (int i = 0; i < 3; i++) {
		DeepestOnStack(100000, 3);
		DeepestOnStack(1000, 20);
	}
	EXPECT_EQ(counting.Allocs(), 0);
}

TEST(WorkMemory, ScopesGiveBackWhatTheyTook) {
	axStackLimit none(0);
	void *first;
	{
		axWorkScope scope;
		first = scope.TakeHeap(64);
	}
	axWorkScope scope;
	EXPECT_EQ(scope.TakeHeap(64), first);
	EXPECT_NE(scope.TakeHeap(64), first);
}

TEST(WorkMemory, NegativeSizesAreRefused) {
	axCommonRecording common;
	axWorkScope scope;
	EXPECT_THROW(scope.TakeStack(-1), axException);
	EXPECT_EQ(common->errors.size(), 1u);
}

}
