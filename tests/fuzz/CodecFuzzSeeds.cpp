// Writes the codec fuzz targets' seeds: short mono and stereo tones encoded
// by the tests' Ogg Vorbis and MP3 writers.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/CompressedSoundWriter.h"

namespace {

// Values are interleaved: frame i of channel c lands at i * channels + c. The second channel
// advances 0.08 radians a frame against 0.05 for the first, so a stereo seed carries two different
// signals. The peak of 8000 fits 16 bits.
std::vector<int16_t> Tone(int frames, int channels) {
	std::vector<int16_t> values(static_cast<size_t>(frames * channels));
	for (int i = 0; i < frames; i++) {
		for (int c = 0; c < channels; c++) {
			values[static_cast<size_t>(i * channels + c)] =
				static_cast<int16_t>(8000.0 * std::sin(i * (0.05 + 0.03 * c)));
		}
	}
	return values;
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 3 || (std::strcmp(argv[1], "Ogg") != 0 && std::strcmp(argv[1], "Mp3") != 0)) {
		std::fprintf(stderr, "usage: codec_fuzz_seeds Ogg|Mp3 <corpus directory>\n");
		return 1;
	}
	const bool ogg = std::strcmp(argv[1], "Ogg") == 0;
	const int rates[] = { 11025, 22050, 44100 };
	int n = 0;
	for (int channels = 1; channels <= 2; channels++) {
		for (int rate : rates) {
			// An eighth of a second, rounded down: 1378 frames at 11025, 5512 at 44100.
			const std::vector<int16_t> tone = Tone(rate / 8, channels);
			const std::string bytes = ogg ? MakeOggFile(tone, channels, rate) : MakeMp3File(tone, channels, rate);
			// The number runs on across both loops, so seeds 0 to 2 are mono and 3 to 5 stereo.
			const std::string path = std::string(argv[2]) + "/seed" + std::to_string(n++) + (ogg ? ".ogg" : ".mp3");
			if (FILE *f = std::fopen(path.c_str(), "wb")) {
				std::fwrite(bytes.data(), 1, bytes.size(), f);
				std::fclose(f);
			}
		}
	}
	return 0;
}
