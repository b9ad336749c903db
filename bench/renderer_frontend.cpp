// Frame memory: a frame's worth of small allocations and of command appends
// beside malloc and free of the same sizes. The vertex cache (heap copies,
// as without buffer objects): a frame of static blocks made and freed and
// of temporary slices, beside malloc, memcpy and free of the same data.
#include <cstdlib>
#include <cstring>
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
const int ALLOCS_PER_FRAME = 4096;

void BM_FrameAlloc(benchmark::State &state) {
	for (auto _ : state) {
		for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
			benchmark::DoNotOptimize(R_FrameAlloc(sizes[i & 7]));
		}
		R_ToggleFrameData();
	}
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_FrameAlloc);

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
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_MallocFree);

void BM_AppendRenderCommand(benchmark::State &state) {
	for (auto _ : state) {
		for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
			R_AppendRenderCommand(sizeof(copyRenderCommand_t))->commandId = RC_COPY_RENDER;
		}
		R_ToggleFrameData();
	}
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_AppendRenderCommand);

// The same list linked from malloc'ed nodes.
void BM_MallocCommandList(benchmark::State &state) {
	for (auto _ : state) {
		renderCommand_t head = {RC_NOP, nullptr};
		renderCommand_t *tail = &head;
		for (int i = 0; i < ALLOCS_PER_FRAME; i++) {
			auto *cmd = static_cast<renderCommand_t *>(std::malloc(sizeof(copyRenderCommand_t)));
			cmd->commandId = RC_COPY_RENDER;
			cmd->next = nullptr;
			tail->next = cmd;
			tail = cmd;
		}
		for (renderCommand_t *cmd = head.next; cmd;) {
			renderCommand_t *next = cmd->next;
			std::free(cmd);
			cmd = next;
		}
	}
	state.SetItemsProcessed(state.iterations() * ALLOCS_PER_FRAME);
}
BENCHMARK(BM_MallocCommandList);

// Vertex data of a frame's surfaces: 64 to 960 vertices of 60 bytes.
const int VERTEX_BLOCKS_PER_FRAME = 256;
int VertexBytes(int i) {
	return 60 * (64 + (i & 15) * 56);
}
const std::vector<unsigned char> &VertexData() {
	static const std::vector<unsigned char> data(VertexBytes(15), 7);
	return data;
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
		vertexCache.EndFrame();
	}
	state.SetItemsProcessed(state.iterations() * VERTEX_BLOCKS_PER_FRAME);
}
BENCHMARK(BM_VertexCacheStaticFrame);

void BM_VertexCacheTempFrame(benchmark::State &state) {
	for (auto _ : state) {
		for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
			benchmark::DoNotOptimize(vertexCache.AllocFrameTemp(VertexData().data(), VertexBytes(i) / 16));
		}
		vertexCache.EndFrame();
	}
	state.SetItemsProcessed(state.iterations() * VERTEX_BLOCKS_PER_FRAME);
}
BENCHMARK(BM_VertexCacheTempFrame);

// The obvious alternative: a heap copy of each surface's data per frame.
void BM_MallocCopyFrame(benchmark::State &state) {
	std::vector<void *> blocks(VERTEX_BLOCKS_PER_FRAME);
	for (auto _ : state) {
		for (int i = 0; i < VERTEX_BLOCKS_PER_FRAME; i++) {
			blocks[i] = std::malloc(VertexBytes(i));
			std::memcpy(blocks[i], VertexData().data(), VertexBytes(i));
			benchmark::DoNotOptimize(blocks[i]);
		}
		for (void *block : blocks) {
			std::free(block);
		}
	}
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
	state.SetItemsProcessed(state.iterations() * VERTEX_BLOCKS_PER_FRAME);
}
BENCHMARK(BM_MallocCopyTempFrame);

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
	return axRunBenchmarks(argc, argv,
		{{"BM_FrameAlloc", "BM_MallocFree", "the same frame allocations", nullptr}, {"BM_AppendRenderCommand", "BM_MallocCommandList", "the same render commands listed", nullptr},
			{"BM_VertexCacheStaticFrame", "BM_MallocCopyFrame", "the same static vertices copied into a frame", nullptr}, {"BM_VertexCacheTempFrame", "BM_MallocCopyTempFrame", "the same temporary vertices copied into a frame", nullptr}}, Start, Stop);
}
