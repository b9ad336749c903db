// Work memory: the stack allowance, the arena and scopes.
#include "lib/core/WorkMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "lib/core/Exception.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Takes bytes at depth levels of nesting and tells whether the deepest
// could still come from the stack.
bool DeepestOnStack(int bytes, int depth) {
	axWorkScope scope;
	const bool onStack = scope.TakeStack(bytes);
	return depth > 1 ? DeepestOnStack(bytes, depth - 1) : onStack;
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

// Takes bytes of work memory at depth levels of nesting.
void TakeNested(int bytes, int depth) {
	axWorkScope scope;
	void *p = AX_WORK_BYTES(scope, bytes);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
	static_cast<unsigned char *>(p)[bytes - 1] = 1;
	if (depth > 1) {
		TakeNested(bytes, depth - 1);
	}
}

TEST(WorkMemory, TheArenaKeepsItsBlocks) {
	for (int limit : { 0, axWorkMemory::DEFAULT_STACK_LIMIT }) {
		axStackLimit stackLimit(limit);
		TakeNested(100000, 3);
		TakeNested(1000, 20);
		axCountingAllocator counting;
		for (int i = 0; i < 3; i++) {
			TakeNested(100000, 3);
			TakeNested(1000, 20);
		}
		EXPECT_EQ(counting.Allocs(), 0) << limit;
	}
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
