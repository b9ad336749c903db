// Writes the module fuzz target's seeds with the tests' module writer: a
// note of each effect, a looped tone, several patterns and broken forms.
#include <cstdio>
#include <string>

#include "tests/support/ModFileWriter.h"

namespace {

axModSpec EveryEffect() {
	axModSpec spec;
	axModSample square;
	square.data = SquareSample(32, 16);
	square.loopStart = 128;
	square.loopLength = 256;
	axModSample saw;
	saw.data = SawSample(64, 8);
	saw.volume = 40;
	saw.finetune = 3;
	spec.samples = {square, saw};
	spec.songLength = 2;
	spec.orders = {0, 1};
	// Both patterns must exist before the loop below indexes them.
	spec.patterns.assign(2, {});
	for (int effect = 0; effect < 16; effect++) {
		// One row for each effect number, moving through the four channels and alternating samples
		// 1 and 2, which count from one.
		SetModNote(spec.patterns[0], effect, effect % 4, {1 + effect % 2, 428, effect, 0x31});
		// Effect 0xE takes its subcommand from the parameter's high nibble: effect 5 gives 0x52 on
		// row 10. The even rows end at 30.
		SetModNote(spec.patterns[1], effect * 2, 3, {2, 214, 0xE, effect << 4 | 2});
	}
	return spec;
}

}

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: mod_fuzz_seeds <corpus directory>\n");
		return 1;
	}
	axModSpec tone;
	tone.samples = {axModSample{"tone", SquareSample(32, 64), -1, 0, 64, 0, 2048}};
	// A parameter below 0x20 sets the ticks per row, here 31.
	SetModNote(tone.patterns[0], 0, 0, {1, 428, 0xF, 0x1F});
	// Both broken forms start from the full module and change one field each.
	axModSpec broken = EveryEffect();
	broken.extraBytes = 4;
	axModSpec cut = EveryEffect();
	cut.cutBytes = 100;
	const axModSpec specs[] = {EveryEffect(), tone, broken, cut};
	for (size_t i = 0; i < sizeof(specs) / sizeof(specs[0]); i++) {
		const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i) + ".mod";
		const std::string bytes = MakeModFile(specs[i]);
		if (FILE *f = std::fopen(path.c_str(), "wb")) {
			std::fwrite(bytes.data(), 1, bytes.size(), f);
			std::fclose(f);
		}
	}
	return 0;
}
