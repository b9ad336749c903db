// Frame memory: a frame's worth of small allocations and of command appends
// beside malloc and free of the same sizes.
#include <cstdlib>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "renderer/FrameData.h"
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

void Start() {
	cmdSystem->Init();
	cvarSystem->Init();
	axLib::cvarSystem = cvarSystem;
	axCVar::RegisterPending();
	R_InitTriSurfData();
	R_InitFrameData();
}

void Stop() {
	R_ShutdownFrameData();
	R_ShutdownTriSurfData();
}

} // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	return axRunBenchmarks(argc, argv,
		{{"BM_FrameAlloc", "BM_MallocFree"}, {"BM_AppendRenderCommand", "BM_MallocCommandList"}}, Start, Stop);
}
