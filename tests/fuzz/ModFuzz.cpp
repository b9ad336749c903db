// Reads arbitrary bytes as a ProTracker module and plays what loads: the
// reader must keep every count and offset inside the file, and thousands of
// ticks of the sequencer, their first ones mixed, must stay inside the
// module's patterns and samples.
#include <cstdint>
#include <cstdlib>

#include "port/system/record/Record.h"
#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Mod.h"

namespace {

constexpr int MIXED_TICKS = 100;
constexpr int PLAYED_TICKS = 5000;

vitreo::ModModule module{};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size > (8u << 20)) {
		return 0;
	}
	const uint32_t bytes = static_cast<uint32_t>(size);
	const vitreo::modLoadResult_t result = vitreo::ModLoadBuffer(data, bytes, bytes, &module);
	if (result.failure != vitreo::MOD_LOADED) {
		if (module.patterns) {
			std::abort();
		}
		return 0;
	}
	aos::record::Reset();
	vitreo::OpenSoundDevice();
	vitreo::AllocAudio(&module);
	aos::record::RunPlayerTicks(MIXED_TICKS);
	vitreo::FreeAudio(&module);
	vitreo::CloseSoundDevice();
	module.playing = 1;
	for (int tick = 0; tick < PLAYED_TICKS && module.playing; tick++) {
		vitreo::PlayMOD(&module);
	}
	vitreo::ModReleaseMemory(&module);
	return 0;
}
