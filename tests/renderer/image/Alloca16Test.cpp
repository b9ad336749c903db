// Aligned scratch buffers from the stack or the heap, by the size limit.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "renderer/Alloca16.h"
#include "renderer/TriSurfCVars.h"
#include "tests/renderer/image/ImageTest.h"

namespace {

// Fixture for the scratch buffers. It registers the limit variable the tests change and puts the
// default stack limit back afterwards, because axWorkMemory keeps the limit beyond a single test.
class Alloca16Test : public ImageTest {
protected:
	void SetUp() override {
		ImageTest::SetUp();
		cvarSystem->Register(&AOS4_maxAllocStackMemory);
	}
	void TearDown() override {
		axWorkMemory::SetStackLimit(axWorkMemory::DEFAULT_STACK_LIMIT);
		ImageTest::TearDown();
	}

	// Takes one buffer of size bytes in a scope of its own, writes all of it
	// and gives back whether it was a heap buffer and the two lines expected.
	bool Take(int size, std::string *expected) {
		char line[256];
		bool onHeap;
		{
			// The holder ends with this inner block, so the line about the release is already
			// printed when the caller compares the output.
			axAlloca16Holder holder;
			void *buffer = AOS4_Alloca16(size, holder);
			EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer) % 16);
			std::memset(buffer, 0x5a, size);
			// A block is held only for heap buffers; for stack buffers it stays null.
			onHeap = holder.block != nullptr;
			if (onHeap) {
				// The heap block is 15 bytes larger than asked for, which leaves room to move the
				// start up to a multiple of 16.
				std::snprintf(line, sizeof(line), "[AmigaOS4]: %p alloca16 on heap memory %p(%d bytes) <- %p(%d bytes)\n",
					static_cast<void *>(&holder.block), buffer, size, holder.block, size + 15);
				*expected = line;
				std::snprintf(line, sizeof(line), "[AmigaOS4]: %p free alloca16 heap memory %p\n",
					static_cast<void *>(&holder.block), holder.block);
				*expected += line;
			}
		}
		return onHeap;
	}
};

TEST_F(Alloca16Test, AtTheDefaultOneMegabyteComesFromTheHeapWithBothLines) {
	std::string expected;
	EXPECT_TRUE(Take(1 << 20, &expected));
	EXPECT_EQ(expected, recording->printed);
	recording->printed.clear();
	EXPECT_TRUE(Take(262144, &expected));
	recording->printed.clear();
	// The default limit is exclusive: 262144 bytes already go to the heap, while one byte less
	// stays on the stack and prints nothing.
	EXPECT_FALSE(Take(262143, &expected));
	EXPECT_EQ("", recording->printed);
}

TEST_F(Alloca16Test, ALimitOfZeroOrBelowSendsEveryBufferToTheHeap) {
	std::string expected;
	for (const char *limit : {"0", "-1"}) {
		cvarSystem->SetCVarString("AOS4_maxAllocStackMemory", limit);
		recording->printed.clear();
		EXPECT_TRUE(Take(16, &expected)) << limit;
		EXPECT_EQ(expected, recording->printed);
		EXPECT_EQ(atoi(limit), axWorkMemory::StackLimit());
	}
}

TEST_F(Alloca16Test, NoMoreThanTheStackBoundComesFromTheStackWhateverTheLimit) {
	cvarSystem->SetCVarString("AOS4_maxAllocStackMemory", "100000000");
	std::string expected;
	// The bound itself still fits on the stack; one byte more goes to the heap, however high the
	// variable is set.
	EXPECT_FALSE(Take(ALLOCA16_STACK_MAX, &expected));
	EXPECT_TRUE(Take(ALLOCA16_STACK_MAX + 1, &expected));
}

TEST_F(Alloca16Test, AnExceptionLeavingTheScopeReleasesTheHeapBlock) {
	void *block = nullptr;
	try {
		axAlloca16Holder holder;
		AOS4_Alloca16(1 << 20, holder);
		// The address is kept only to find it in the printed text. The block is released during
		// unwinding, before the handler runs, so it must not be read afterwards.
		block = holder.block;
		throw axException("left");
	} catch (const axException &) {
	}
	ASSERT_NE(nullptr, block);
	char line[128];
	std::snprintf(line, sizeof(line), "free alloca16 heap memory %p\n", block);
	EXPECT_NE(std::string::npos, recording->printed.find(line));
}

} // namespace
