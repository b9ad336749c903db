// Frame memory: a frame's worth of small allocations and of command appends
// beside malloc and free of the same sizes. The vertex cache (heap copies,
// as without buffer objects): a frame of static blocks made and freed and
// of temporary slices, beside malloc, memcpy and free of the same data.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "renderer/FrameData.h"
#include "renderer/VertexCache.h"
#include "renderer/frontend/RenderCommands.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Sizes of a frame's records: views, entities, draw surfaces, vertex copies.
const int sizes[] = {24, 48, 64, 96, 160, 256, 640, 1200};
// A multiple of the eight sizes, which i & 7 steps through in turn: 512 rounds of 2488 bytes, or
// 1273856 bytes a frame.
const int ALLOCS_PER_FRAME = 4096;

// The blocks a side's frame got and their bytes, for the pair's check.
void RecordBlocks(const char *benchmark, const std::vector<void *> &blocks) {
	// Counts the bytes asked for, not what an allocator rounds them up to, so both sides reach the
	// same sum when no block is null. A null block adds to neither number and so shows up in the
	// pair's check.
	double got = 0, bytes = 0;
	for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
		got += blocks[i] ? 1 : 0;
		bytes += blocks[i] ? sizes[i & 7] : 0;
	}
	axBenchRecordNumbers(benchmark, {got, bytes});
}

// The blocks are not freed one by one: R_ToggleFrameData ends the frame for them together, and its
// cost is part of the timed loop.
void BM_FrameAlloc(benchmark::State &state) {
	for (auto _ : state) {
		for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
			benchmark::DoNotOptimize(R_FrameAlloc(sizes[i & 7]));
		}
		R_ToggleFrameData();
	}
	// One more frame after the timing, so that storing and checking the pointers does not count
	// towards this side's time.
	std::vector<void *> blocks(ALLOCS_PER_FRAME);
	for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
		blocks[i] = R_FrameAlloc(sizes[i & 7]);
	}
	RecordBlocks("BM_FrameAlloc", blocks);
	R_ToggleFrameData();
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_FrameAlloc);

// The whole frame is allocated before the first block is freed, so the heap holds as many live
// blocks as the frame memory does. The pointers have to be stored, as each block needs its own
// free.
void BM_MallocFree(benchmark::State &state) {
	std::vector<void *> blocks(ALLOCS_PER_FRAME);
	for (auto _ : state) {
		for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
			blocks[i] = std::malloc(sizes[i & 7]);
			benchmark::DoNotOptimize(blocks[i]);
		}
		for (void *block : blocks) {
			std::free(block);
		}
	}
	for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
		blocks[i] = std::malloc(sizes[i & 7]);
	}
	RecordBlocks("BM_MallocFree", blocks);
	for (void *block : blocks) {
		std::free(block);
	}
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_MallocFree);

// The copy commands of a side's list, for the pair's check.
void RecordCommands(const char *benchmark, const renderCommand_t *head) {
	int copies = 0;
	for (const renderCommand_t *cmd = head; cmd; cmd = cmd->next) {
		// Other commands in the list are passed over, such as the RC_NOP head of the malloc'ed
		// list. Both sides then record "4096 commands listed", and the pair compares that text.
		copies += cmd->commandId == RC_COPY_RENDER ? 1 : 0;
	}
	axBenchRecord(benchmark, std::to_string(copies) + " commands listed");
}

void BM_AppendRenderCommand(benchmark::State &state) {
	for (auto _ : state) {
		for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
			// Only the command's id is written; linking the command into the frame's list is left
			// to R_AppendRenderCommand, and that is the work being timed.
			R_AppendRenderCommand(sizeof(copyRenderCommand_t))->commandId = RC_COPY_RENDER;
		}
		R_ToggleFrameData();
	}
	for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
		R_AppendRenderCommand(sizeof(copyRenderCommand_t))->commandId = RC_COPY_RENDER;
	}
	// Read before the toggle, while the frame that owns these commands is still the current one.
	RecordCommands("BM_AppendRenderCommand", frameData->commandHead);
	R_ToggleFrameData();
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_AppendRenderCommand);

// The same list linked from malloc'ed nodes.
void BM_MallocCommandList(benchmark::State &state) {
	// A head on the stack saves the first append from being a special case. release starts at
	// head.next, so the head itself is never passed to free.
	renderCommand_t head = {RC_NOP, nullptr};
	auto list = [&head]() {
		renderCommand_t *tail = &head;
		for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
			// Asks for the size of a whole copy command, as the other side does, though only the
			// common header is filled in.
			auto *cmd = static_cast<renderCommand_t *>(std::malloc(sizeof(copyRenderCommand_t)));
			cmd->commandId = RC_COPY_RENDER;
			cmd->next = nullptr;
			tail->next = cmd;
			tail = cmd;
		}
	};
	auto release = [&head]() {
		for (renderCommand_t *cmd = head.next; cmd;) {
			// The link must be read before its node is freed. Afterwards head.next still holds the
			// address of a freed node until list() overwrites it, so each release must be followed
			// by a list() before the next walk.
			renderCommand_t *next = cmd->next;
			std::free(cmd);
			cmd = next;
		}
	};
	for (auto _ : state) {
		list();
		release();
	}
	list();
	RecordCommands("BM_MallocCommandList", &head);
	release();
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_MallocCommandList);

// Vertex data of a frame's surfaces: 64 to 960 vertices of 60 bytes.
const int VERTEX_BLOCKS_PER_FRAME = 256;
// The size depends on the index alone, so a block's size can be worked out again without storing
// it. i = 0 gives 64 vertices or 3840 bytes, i = 15 gives 904 vertices or 54240 bytes, and the
// pattern repeats every 16 blocks.
int VertexBytes(int i) {
	return 60 * (64 + (i & 15) * 56);
}
const std::vector<unsigned char> &VertexData() {
	// As long as the largest block, so a copy of any size can start at its beginning. With every
	// byte 7, the sum that RecordCopies takes must be 7 times the bytes copied.
	static const std::vector<unsigned char> data(VertexBytes(15), 7);
	return data;
}

// The blocks a side's frame holds, their bytes and the sum of those bytes,
// for the vertex pairs' checks.
void RecordCopies(const char *benchmark, const std::vector<const unsigned char *> &blocks, int divisor) {
	double bytes = 0, sum = 0;
	for (size_t i = 0; i < blocks.size(); i++) {
		// The position in the vector stands for the block's index, so callers must push blocks in
		// the order they made them and pass the divisor they allocated with. Both divisors in use,
		// 1 and 16, divide the sizes without remainder: 3840 / 16 = 240 and 54240 / 16 = 3390.
		const int size = VertexBytes(static_cast<int>(i)) / divisor;
		bytes += size;
		for (int b = 0; b < size; b++) {
			sum += blocks[i][b];
		}
	}
	axBenchRecordNumbers(benchmark, {static_cast<double>(blocks.size()), bytes, sum});
}

void BM_VertexCacheStaticFrame(benchmark::State &state) {
	std::vector<vertCache_t *> handles(VERTEX_BLOCKS_PER_FRAME);
	for (auto _ : state) {
		for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
			vertexCache.Alloc(VertexData().data(), VertexBytes(i), &handles[i]);
		}
		for (vertCache_t *block : handles) {
			vertexCache.Free(block);
		}
		// Ending the frame is timed too, as part of what the cache needs for a frame of blocks.
		vertexCache.EndFrame();
	}
	std::vector<const unsigned char *> copies;
	for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
		vertexCache.Alloc(VertexData().data(), VertexBytes(i), &handles[i]);
		// Position gives an address the processor can read because Start turned vertex buffers
		// off. The bytes are summed before the blocks are freed below.
		copies.push_back(static_cast<const unsigned char *>(vertexCache.Position(handles[i])));
	}
	RecordCopies("BM_VertexCacheStaticFrame", copies, 1);
	for (vertCache_t *block : handles) {
		vertexCache.Free(block);
	}
	vertexCache.EndFrame();
	state.SetItemsProcessed(state.iterations() * VERTEX_BLOCKS_PER_FRAME);
}
BENCHMARK(BM_VertexCacheStaticFrame);

void BM_VertexCacheTempFrame(benchmark::State &state) {
	for (auto _ : state) {
		for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
			// Temporary slices have no handle to give back and no Free; EndFrame below ends their
			// use. That is why the recorded frame further down is summed before its own EndFrame.
			benchmark::DoNotOptimize(vertexCache.AllocFrameTemp(VertexData().data(), VertexBytes(i) / 16));
		}
		vertexCache.EndFrame();
	}
	std::vector<const unsigned char *> copies;
	for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
		copies.push_back(static_cast<const unsigned char *>(
			vertexCache.Position(vertexCache.AllocFrameTemp(VertexData().data(), VertexBytes(i) / 16))));
	}
	RecordCopies("BM_VertexCacheTempFrame", copies, 16);
	vertexCache.EndFrame();
	state.SetItemsProcessed(state.iterations() * VERTEX_BLOCKS_PER_FRAME);
}
BENCHMARK(BM_VertexCacheTempFrame);

// One frame of the heap copies, recorded as the cache's blocks are.
void RecordMallocCopies(const char *benchmark, int divisor) {
	std::vector<const unsigned char *> copies;
	for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
		void *block = std::malloc(VertexBytes(i) / divisor);
		std::memcpy(block, VertexData().data(), VertexBytes(i) / divisor);
		copies.push_back(static_cast<const unsigned char *>(block));
	}
	RecordCopies(benchmark, copies, divisor);
	for (const unsigned char *block : copies) {
		std::free(const_cast<unsigned char *>(block));
	}
}

// The obvious alternative: a heap copy of each surface's data per frame.
void BM_MallocCopyFrame(benchmark::State &state) {
	std::vector<void *> blocks(VERTEX_BLOCKS_PER_FRAME);
	for (auto _ : state) {
		for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
			blocks[i] = std::malloc(VertexBytes(i));
			std::memcpy(blocks[i], VertexData().data(), VertexBytes(i));
			// Makes the pointer count as used, so the compiler can't drop the malloc, the copy and
			// the free as having no effect.
			benchmark::DoNotOptimize(blocks[i]);
		}
		for (void *block : blocks) {
			std::free(block);
		}
	}
	RecordMallocCopies("BM_MallocCopyFrame", 1);
	state.SetItemsProcessed(state.iterations() * VERTEX_BLOCKS_PER_FRAME);
}
BENCHMARK(BM_MallocCopyFrame);

void BM_MallocCopyTempFrame(benchmark::State &state) {
	std::vector<void *> blocks(VERTEX_BLOCKS_PER_FRAME);
	for (auto _ : state) {
		for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
			blocks[i] = std::malloc(VertexBytes(i) / 16);
			std::memcpy(blocks[i], VertexData().data(), VertexBytes(i) / 16);
			benchmark::DoNotOptimize(blocks[i]);
		}
		for (void *block : blocks) {
			std::free(block);
		}
	}
	RecordMallocCopies("BM_MallocCopyTempFrame", 16);
	state.SetItemsProcessed(state.iterations() * VERTEX_BLOCKS_PER_FRAME);
}
BENCHMARK(BM_MallocCopyTempFrame);

// The cvars are registered before anything reads them, and r_useVertexBuffers is set before
// vertexCache.Init. Stop takes the three renderer parts down in the reverse order.
void Start() {
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	R_InitTriSurfData();
	R_InitFrameData();
	// No GL here: the cache keeps heap copies.
	cvarSystem->SetCVarInteger("r_useVertexBuffers", 0);
	vertexCache.Init();
}

void Stop() {
	vertexCache.Shutdown();
	R_ShutdownFrameData();
	R_ShutdownTriSurfData();
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	// The names must match those the benchmarks record under. A tolerance of 0.0 asks for equal
	// numbers, which is possible because the counts and sums are whole numbers small enough for a
	// double to hold exactly.
	return axRunBenchmarks(argc, argv,
		{axNearPair("BM_FrameAlloc", "BM_MallocFree", "the same frame allocations, all of them made, as many bytes", 0.0),
			axRecordedPair("BM_AppendRenderCommand", "BM_MallocCommandList", "the same render commands listed, as many"),
			axNearPair("BM_VertexCacheStaticFrame", "BM_MallocCopyFrame",
				"the same static vertices copied into a frame: as many blocks and bytes, the same sum of them", 0.0),
			axNearPair("BM_VertexCacheTempFrame", "BM_MallocCopyTempFrame",
				"the same temporary vertices copied into a frame: as many blocks and bytes, the same sum of them", 0.0)},
		Start, Stop);
}
