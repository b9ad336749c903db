// Wave files generated for tests, laid out as the test chooses.
#ifndef VORN3_TESTS_SUPPORT_WAVEFILEWRITER_H
#define VORN3_TESTS_SUPPORT_WAVEFILEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// How a generated wave file is laid out; the defaults make a plain 16-bit
// mono 44.1 kHz PCM file.
struct axWaveSpec {
	int formatTag = 1;
	int channels = 1;
	int rate = 44100;
	int bits = 16;
	// 16, or 18 with the extra-size field.
	int fmtSize = 16;
	// A LIST chunk (with an odd-sized body) before "fmt ".
	bool listFirst = false;
	// The data chunk's declared size; -1 for the size of the values.
	int64_t declaredDataSize = -1;
	// Bytes of the data cut from the end of the file.
	int truncate = 0;
	// One byte of the data beyond the last whole value.
	bool oddByte = false;
};

// A RIFF WAVE file holding the values (16-bit, or their high bytes as
// unsigned 8-bit samples), channels interleaved.
std::string MakeWaveFile(const std::vector<int16_t> &values, const axWaveSpec &spec = axWaveSpec());

// A sine tone of the frequency and amplitude, frames of one channel.
std::vector<int16_t> MakeTone(int frames, float frequency, float amplitude, int rate = 44100);

#endif
