// Frame memory: rounded requests, blocks, resets, cleared allocations, toggles and commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "platform/GLimp.h"
#include "renderer/FrameCounters.h"
#include "renderer/FrameData.h"
#include "renderer/RenderMemory.h"
#include "renderer/ViewDef.h"
#include "renderer/frontend/FrameReport.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/TriSurfEnvironment.h"

namespace {

// Checks the per-frame allocator by comparing block pointers and byte counts in the global
// frameData with hand-computed sums. The fixture makes the frame sets before a test and shuts them
// down after it, so a test starts with one RC_NOP command of 32 bytes in the first block, and that
// 32 runs through the expected numbers. R_ToggleFrameData ends a frame: it resets the blocks,
// restarts the command list and releases surfaces whose freeing was put off. Later tests follow
// the command list, the static allocation counts and the printed report.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axTriSurfEnvironment);

class FrameMemoryTest : public testing::Test {
protected:
	void SetUp() override { R_InitFrameData(); }
	// The thread flag and r_lockSurfaces are globals that outlive the fixture, so they go back
	// here even when a test stops at an ASSERT halfway. One test shuts the frame data down itself,
	// so the shutdown also has to work a second time.
	void TearDown() override {
		R_ShutdownFrameData();
		glimpRenderThreadEnabled = false;
		cvarSystem->SetCVarBool("r_lockSurfaces", false);
	}
	// Bytes handed out from the current block.
	static int Used() { return frameData->currentBlock->used; }
	static int Blocks(const frameMemorySet_t *set) {
		int count = 0;
		for (const frameMemoryBlock_t *block = set->firstBlock; block; block = block->next) {
			count++;
		}
		return count;
	}
	axCommonRecording common;
};

// The size taken is (bytes + 16) with the low four bits dropped: 15 gives 31 and so 16, 16 gives
// 32, 100 gives 116 and so 112. Even an empty request takes 16 bytes, which gives it an address of
// its own.
TEST_F(FrameMemoryTest, RequestsAreRoundedUpPastTheNextMultipleOf16) {
	struct sizeCase_t {
		int bytes;
		int taken;
	};
	// The first reset's RC_NOP head already holds 32 bytes.
	const sizeCase_t cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {100, 112}};
	for (const sizeCase_t &c : cases) {
		const int before = Used();
		unsigned char *p = static_cast<unsigned char *>(R_FrameAlloc(c.bytes));
		EXPECT_EQ(before + c.taken, Used()) << c.bytes;
		EXPECT_EQ(frameData->currentBlock->base + before, p) << c.bytes;
		EXPECT_EQ(0, before % 16);
	}
}

// MEMORY_BLOCK_SIZE - 1 rounds up to exactly one block, but the first block already holds the
// 32-byte head, so the request moves to a second one. 2,400,000 is a multiple of 16 and therefore
// takes 2,400,016. With the two big requests that makes four blocks.
TEST_F(FrameMemoryTest, TheLargestRequestFillsABlockAndALargerOneGetsABlockOfItsOwn) {
	unsigned char *whole = static_cast<unsigned char *>(R_FrameAlloc(MEMORY_BLOCK_SIZE - 1));
	EXPECT_EQ(frameData->firstBlock->next, frameData->currentBlock);
	EXPECT_EQ(whole, frameData->currentBlock->base);
	EXPECT_EQ(MEMORY_BLOCK_SIZE, Used());
	// One byte past the request but the last of the block: the write shows that the rounded-up
	// size is really there.
	whole[MEMORY_BLOCK_SIZE - 1] = 1;
	// A GUI of 100,000 windows asks this for its indexes.
	for (bool cleared : {false, true}) {
		const frameMemoryBlock_t *before = frameData->currentBlock;
		unsigned char *big = static_cast<unsigned char *>(cleared ? R_ClearedFrameAlloc(2400000) : R_FrameAlloc(2400000));
		EXPECT_EQ(before->next, frameData->currentBlock);
		EXPECT_EQ(big, frameData->currentBlock->base);
		EXPECT_EQ(2400016, frameData->currentBlock->size);
		EXPECT_EQ(2400016, Used());
		big[2399999] = 1;
		if (cleared) {
			EXPECT_EQ(0, big[0]);
		}
	}
	EXPECT_EQ(4, Blocks(frameData));
	EXPECT_EQ("", common->printed);
}

// Four frames put a middle request of changing size between two that nearly fill a normal block.
// The second frame outgrows the 2-block buffer of the first, which must be replaced in its place
// in the chain and not left behind. The third asks for less and must not shrink it, so the fourth
// finds its 3 * MEMORY_BLOCK_SIZE + 16 bytes still there.
TEST_F(FrameMemoryTest, AGrowingRequestReplacesItsOwnBlockAndLeavesTheOthers) {
	for (int bytes : {2 * MEMORY_BLOCK_SIZE, 3 * MEMORY_BLOCK_SIZE, MEMORY_BLOCK_SIZE / 2, 3 * MEMORY_BLOCK_SIZE}) {
		R_FrameAlloc(MEMORY_BLOCK_SIZE - 100);
		R_FrameAlloc(bytes);
		R_FrameAlloc(MEMORY_BLOCK_SIZE - 100);
		R_ToggleFrameData();
	}
	// A first block, the largest request's block, one more for the last
	// request of each frame.
	EXPECT_EQ(3, Blocks(frameData));
	EXPECT_EQ(MEMORY_BLOCK_SIZE, frameData->firstBlock->size);
	EXPECT_EQ(3 * MEMORY_BLOCK_SIZE + 16, frameData->firstBlock->next->size);
	EXPECT_EQ(MEMORY_BLOCK_SIZE, frameData->firstBlock->next->next->size);
}

TEST_F(FrameMemoryTest, RequestsBelowZeroOrAboveAGigabyteAreFatal) {
	for (int bytes : {-1, FRAME_ALLOC_MAX + 1}) {
		try {
			R_FrameAlloc(bytes);
			// Reached only when the allocation returned, which is the failure here; the expected
			// way out is the exception caught below.
			ADD_FAILURE() << bytes;
		} catch (const axRecordedFatalError &e) {
			EXPECT_EQ("R_FrameAlloc of " + std::to_string(bytes) + " bytes", std::string(e.GetError()));
		}
	}
}

// The first block holds 32 + MEMORY_BLOCK_SIZE / 2 + 16 bytes, which leaves 48 too few for the
// same request again. The 8-byte request then goes after the second one and not back into the gap
// in the first block, and the bytes in use are summed over both blocks.
TEST_F(FrameMemoryTest, ARequestThatDoesNotFitMovesOnAndLaterSmallOnesFollowIt) {
	R_FrameAlloc(MEMORY_BLOCK_SIZE / 2);
	frameMemoryBlock_t *first = frameData->currentBlock;
	R_FrameAlloc(MEMORY_BLOCK_SIZE / 2);
	ASSERT_NE(first, frameData->currentBlock);
	EXPECT_EQ(first->next, frameData->currentBlock);
	void *small = R_FrameAlloc(8);
	EXPECT_EQ(frameData->currentBlock->base + (MEMORY_BLOCK_SIZE / 2 + 16), small);
	EXPECT_LT(first->used, MEMORY_BLOCK_SIZE);
	EXPECT_EQ(32 + MEMORY_BLOCK_SIZE / 2 + 16, first->used);
	EXPECT_EQ(first->used + MEMORY_BLOCK_SIZE / 2 + 16 + 16, R_FrameMemoryInUse());
}

// Each of the three requests needs a whole block, and the head keeps them out of the first, hence
// four blocks. The reset records the bytes used as the high-water mark but frees no block. The
// small frame after it uses 32 + 80 bytes and must not lower that mark.
TEST_F(FrameMemoryTest, AResetReusesTheBlocksFromTheFirstAndKeepsTheRest) {
	for (int i = 0; i < 3; i++) {
		R_FrameAlloc(MEMORY_BLOCK_SIZE - 1);
	}
	EXPECT_EQ(4, Blocks(frameData));
	const int used = R_FrameMemoryInUse();
	R_ToggleFrameData();
	EXPECT_EQ(used, frameData->highWaterBytes);
	EXPECT_EQ(frameData->firstBlock, frameData->currentBlock);
	EXPECT_EQ(4, Blocks(frameData));
	R_FrameAlloc(64);
	EXPECT_EQ(frameData->firstBlock, frameData->currentBlock);
	EXPECT_EQ(32 + 80, R_FrameMemoryInUse());
	EXPECT_EQ(used, frameData->highWaterBytes);
}

TEST_F(FrameMemoryTest, ClearedAllocationsAreZeroedExactly) {
	unsigned char *dirty = static_cast<unsigned char *>(R_FrameAlloc(48));
	for (int i = 0; i < 48; i++) {
		dirty[i] = 0xAB;
	}
	R_ToggleFrameData();
	// Takes 16 bytes so that the cleared request starts 16 into the old 0xAB bytes, which the
	// reset leaves as they were. Its 20 bytes end at dirty[36], still inside the 48 dirtied ones,
	// so clean[20] shows whether the clearing ran on into the padding.
	R_FrameAlloc(0);
	unsigned char *clean = static_cast<unsigned char *>(R_ClearedFrameAlloc(20));
	ASSERT_EQ(dirty + 16, clean);
	for (int i = 0; i < 20; i++) {
		EXPECT_EQ(0, clean[i]);
	}
	EXPECT_EQ(0xAB, clean[20]);
}

// Without the render thread one set is reused frame after frame. With it the sets swap at each
// toggle, so the one just filled is left alone while the next is being built.
TEST_F(FrameMemoryTest, TogglesAlternateSetsOnlyWithTheRenderThread) {
	frameMemorySet_t *first = frameData;
	EXPECT_EQ(frameDataSets[0], first);
	R_ToggleFrameData();
	EXPECT_EQ(first, frameData);
	glimpRenderThreadEnabled = true;
	R_ToggleFrameData();
	EXPECT_EQ(frameDataSets[1], frameData);
	R_ToggleFrameData();
	EXPECT_EQ(frameDataSets[0], frameData);
	R_ToggleFrameData();
	EXPECT_EQ(frameDataSets[1], frameData);
}

TEST_F(FrameMemoryTest, AfterEveryToggleTheListIsALoneNop) {
	auto *swap = R_AppendRenderCommand(sizeof(renderCommand_t));
	swap->commandId = RC_SWAP_BUFFERS;
	auto *set = static_cast<setBufferCommand_t *>(R_AppendRenderCommand(sizeof(setBufferCommand_t)));
	set->commandId = RC_SET_BUFFER;
	EXPECT_EQ(RC_NOP, frameData->commandHead->commandId);
	EXPECT_EQ(swap, frameData->commandHead->next);
	EXPECT_EQ(set, swap->next);
	EXPECT_EQ(set, frameData->commandTail);
	EXPECT_EQ(nullptr, set->next);
	EXPECT_FALSE(R_CommandListIsEmpty(frameData->commandHead));
	// The second pass moves to the other set, so a fresh list is checked both on a reused set and
	// on a swapped one.
	for (bool thread : {false, true}) {
		glimpRenderThreadEnabled = thread;
		R_ToggleFrameData();
		EXPECT_EQ(RC_NOP, frameData->commandHead->commandId);
		EXPECT_EQ(frameData->commandHead, frameData->commandTail);
		EXPECT_TRUE(R_CommandListIsEmpty(frameData->commandHead));
	}
}

TEST_F(FrameMemoryTest, AQueuedViewIsADrawCommandAtTheTailAndIsCounted) {
	// R_QueueDrawView reports through the global common, so the recorder has to stand there while
	// the views are queued. It prints for the second call alone, when r_showSurfaces is on, and
	// the expected text therefore holds one line for two queued views.
	axCommon *const saved = ::common;
	::common = &*common;
	frameCounters.viewsCount = 0;
	auto *view = static_cast<viewDef_t *>(R_ClearedFrameAlloc(sizeof(viewDef_t)));
	view->drawSurfaceCount = 7;
	R_QueueDrawView(view);
	cvarSystem->SetCVarBool("r_showSurfaces", true);
	R_QueueDrawView(view);
	cvarSystem->SetCVarBool("r_showSurfaces", false);
	::common = saved;

	const auto *first = static_cast<const drawViewCommand_t *>(frameData->commandHead->next);
	ASSERT_NE(nullptr, first);
	EXPECT_EQ(RC_DRAW_VIEW, first->commandId);
	EXPECT_EQ(view, first->view);
	const auto *second = static_cast<const drawViewCommand_t *>(first->next);
	ASSERT_EQ(frameData->commandTail, second);
	EXPECT_EQ(RC_DRAW_VIEW, second->commandId);
	EXPECT_EQ(nullptr, second->next);
	EXPECT_EQ(2, frameCounters.viewsCount);
	char expected[64];
	snprintf(expected, sizeof(expected), "view:%p surfs:7\n", static_cast<void *>(view));
	EXPECT_EQ(expected, common->printed);
	frameCounters.viewsCount = 0;
}

// The lock holds back the reset in R_ToggleFrameDataUnlessLocked, but sets that were just made
// have no list to keep. They must get their RC_NOP head all the same, as R_AppendRenderCommand
// links new commands behind the tail.
TEST_F(FrameMemoryTest, NewSetsMadeWhileLockedStartTheirCommandLists) {
	cvarSystem->SetCVarBool("r_lockSurfaces", true);
	R_InitFrameData();
	ASSERT_NE(nullptr, frameData->commandHead);
	EXPECT_TRUE(R_CommandListIsEmpty(frameData->commandHead));
	renderCommand_t *cmd = R_AppendRenderCommand(sizeof(renderCommand_t));
	EXPECT_EQ(frameData->commandHead->next, cmd);
	EXPECT_EQ(frameData->commandTail, cmd);
}

// Locked, the 32 + 112 bytes stay in use and the toggle does nothing; unlocked, the reset brings
// the count down to the 32 of a new command head.
TEST_F(FrameMemoryTest, ALockedSceneKeepsItsMemory) {
	R_FrameAlloc(100);
	const int used = R_FrameMemoryInUse();
	cvarSystem->SetCVarBool("r_lockSurfaces", true);
	R_ToggleFrameDataUnlessLocked();
	EXPECT_EQ(used, R_FrameMemoryInUse());
	cvarSystem->SetCVarBool("r_lockSurfaces", false);
	R_ToggleFrameDataUnlessLocked();
	EXPECT_EQ(32, R_FrameMemoryInUse());
}

// Freeing a surface only queues it on the current set, so the live count stays one higher until
// that set is reset. Shutting down must empty the queue as well, or the second surface would stay
// live with no set left to release it.
TEST_F(FrameMemoryTest, DeferredSurfacesGoAtTheirSetsReset) {
	const int live = R_NumLiveTriSurfs();
	R_FreeStaticTriSurf(R_AllocStaticTriSurf());
	EXPECT_EQ(live + 1, R_NumLiveTriSurfs());
	R_ToggleFrameData();
	EXPECT_EQ(live, R_NumLiveTriSurfs());
	EXPECT_EQ(nullptr, frameData->deferredFreeHead);
	R_FreeStaticTriSurf(R_AllocStaticTriSurf());
	R_ShutdownFrameData();
	EXPECT_EQ(live, R_NumLiveTriSurfs());
	EXPECT_EQ(nullptr, frameData);
}

// The empty request returns null yet counts as an allocation. staticAllocCount adds up bytes asked
// for and does not fall on a free, so it still reads 40 after the block is gone.
TEST_F(FrameMemoryTest, StaticAllocationsAreCountedEvenWhenEmpty) {
	frameCounters.allocCount = 0;
	frameCounters.freeCount = 0;
	staticAllocCount = 0;
	EXPECT_EQ(nullptr, R_StaticAlloc(0));
	EXPECT_EQ(1, frameCounters.allocCount);
	void *block = R_ClearedStaticAlloc(40);
	EXPECT_EQ(0, static_cast<unsigned char *>(block)[39]);
	R_StaticFree(block);
	EXPECT_EQ(2, frameCounters.allocCount);
	EXPECT_EQ(1, frameCounters.freeCount);
	EXPECT_EQ(40, staticAllocCount);
	EXPECT_TRUE(common->printed.empty());
	// Past 2 GiB the count goes on rising.
	staticAllocCount = INT32_MAX - 20;
	// INT32_MAX - 20 + 40 is INT32_MAX + 20, more than a 32-bit int can hold, so the total has to
	// be 64 bits wide.
	R_StaticFree(R_StaticAlloc(40));
	EXPECT_EQ(int64_t{INT32_MAX} + 20, staticAllocCount);
}

TEST_F(FrameMemoryTest, TheReportPrintsWhatItsSettingsAskForAndClearsTheCounters) {
	axCommon *const saved = ::common;
	::common = &*common;
	// Takes 112 bytes on top of the 32-byte head, which gives the 144 in both reports.
	R_FrameAlloc(100);
	frameCounters.allocCount = 3;
	frameCounters.freeCount = 2;
	cvarSystem->SetCVarBool("r_showMemory", true);
	cvarSystem->SetCVarBool("r_showAlloc", true);
	R_ReportFrameCounters();
	// The high-water mark is the one from before the count.
	EXPECT_EQ(common->printed, "alloc:3 free:2\nframeData: 144 (0)\n");
	EXPECT_EQ(0, frameCounters.allocCount);
	common->Clear();
	cvarSystem->SetCVarBool("r_showAlloc", false);
	R_ReportFrameCounters();
	EXPECT_EQ(common->printed, "frameData: 144 (144)\n");
	cvarSystem->SetCVarBool("r_showMemory", false);
	::common = saved;
}

}
