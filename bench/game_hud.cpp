// The player's HUD frame with every key it writes (five pickup notices
// shown at once, the hit percentage, the lag flag) into the shipped HUD,
// beside writing the same keys straight into the GUI's state dictionary.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/CountingRenderSystem.h"
#include "bench/GuiBenchServices.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "gui/UserInterfaceLocal.h"
#include "tests/support/ShippedData.h"

namespace {

const int NOTICES = 5;
// Past the pause after the last batch: every frame shows a whole batch.
const int FRAME_GAP = 2001;

axCountingRenderSystem counter;

// The local player holding the shipped HUD, fired ten shots with three hits.
struct hudPlayer_t {
	hudPlayer_t() : gui(new axUserInterfaceLocal()) {
		gui->InitFromFile("guis/hud.gui");
		player.entityNumber = 0;
		gameLocal.localClientNum = 0;
		player.hud = gui;
		player.AddShotsFired(10);
		player.AddShotHits(3);
	}
	~hudPlayer_t() {
		player.hud = nullptr;
		uiManager->DeAlloc(gui);
	}
	hudPlayer_t(const hudPlayer_t &) = delete;
	hudPlayer_t &operator=(const hudPlayer_t &) = delete;
	axUserInterfaceLocal *gui;
	axPlayer player;
};

// The keys and values one frame of the HUD writes.
std::vector<std::pair<std::string, std::string>> HudKeys() {
	std::vector<std::pair<std::string, std::string>> keys;
	for (int slot = 1; slot <= NOTICES; slot++) {
		keys.emplace_back("itemtext" + std::to_string(slot), "Cells");
		keys.emplace_back("itemicon" + std::to_string(slot), "guis/assets/hud/icons/cells");
	}
	keys.emplace_back("g_showProjectilePct", "0");
	keys.emplace_back("projectilepct", "Hit % 30.0");
	keys.emplace_back("hudLag", "0");
	return keys;
}

// What a side's HUD state holds under those keys, for the pair's check.
void RecordHudKeys(const char *benchmark, const hudPlayer_t &hud) {
	std::string values;
	for (const auto &kv : HudKeys()) {
		values += kv.first + "=" + hud.gui->StateDict().GetString(kv.first.c_str()) + ";";
	}
	axBenchRecord(benchmark, axBenchDigest(values.data(), values.size()));
}

void BM_UpdateHudFrame(benchmark::State &state) {
	hudPlayer_t hud;
	if (!hud.gui->GetDesktop()) {
		state.SkipWithError("the HUD did not load");
		return;
	}
	for (auto _ : state) {
		for (int i = 0; i < NOTICES; i++) {
			hud.player.inventory.AddPickupNotice("Cells", "guis/assets/hud/icons/cells");
		}
		gameLocal.time += FRAME_GAP;
		hud.player.UpdateHudFrame();
	}
	RecordHudKeys("BM_UpdateHudFrame", hud);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateHudFrame);

// The keys and values one frame above writes, set in the state dictionary.
void BM_HudKeysIntoTheStateDict(benchmark::State &state) {
	hudPlayer_t hud;
	const std::vector<std::pair<std::string, std::string>> keys = HudKeys();
	axDict &dict = hud.gui->StateDict();
	for (auto _ : state) {
		for (const auto &kv : keys) {
			dict.Set(kv.first.c_str(), kv.second.c_str());
		}
	}
	RecordHudKeys("BM_HudKeysIntoTheStateDict", hud);
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HudKeysIntoTheStateDict);

}  // namespace

int main(int argc, char **argv) {
	axLib::common = common;
	axMemoryFileSystem memory;
	memory.AddFile("guis/hud.gui", ShippedSourceFile("guis/hud.gui"));
	AddBenchFonts(memory);
	return axRunBenchmarks(argc, argv, {axRecordedPair("BM_UpdateHudFrame", "BM_HudKeysIntoTheStateDict",
		"the hud's keys put into its state, the same values; ours also runs the frame")},
		[] { StartGuiBenchServices(&counter); }, StopGuiBenchServices);
}
