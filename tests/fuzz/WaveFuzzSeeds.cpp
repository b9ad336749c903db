// Writes the wave fuzz target's seeds: the layouts of the reader's tests.
#include <cstdio>
#include <string>

#include "tests/support/WaveFileWriter.h"

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: wave_fuzz_seeds <corpus directory>\n");
		return 1;
	}
	const std::vector<int16_t> tone = MakeTone(64, 440.0f, 8000.0f);
	axWaveSpec specs[6];
	// Seed 0 keeps the defaults of axWaveSpec, and each later seed changes one field. Seed 5
	// declares 1 << 20, or 1048576, bytes of data; the fuzz target aborts if the reader reports
	// more data than the input's size.
	specs[1].channels = 2;
	specs[2].fmtSize = 18;
	specs[3].listFirst = true;
	specs[4].oddByte = true;
	specs[5].declaredDataSize = 1 << 20;
	for (int i = 0; i < 6; i++) {
		const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i) + ".wav";
		const std::string bytes = MakeWaveFile(tone, specs[i]);
		if (FILE *f = std::fopen(path.c_str(), "wb")) {
			std::fwrite(bytes.data(), 1, bytes.size(), f);
			std::fclose(f);
		}
	}
	return 0;
}
