// Reads arbitrary bytes as a wave file: the header walk, the data found
// and every read and seek must stay inside the file.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "sound/WaveFile.h"
#include "tests/fuzz/FuzzKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	axFuzzFile in(data, size);
	axWaveFile wave;
	waveFormat_t format;
	if (wave.OpenFile(&in, &format) != 0) {
		return 0;
	}
	const uint32_t dataSize = wave.GetDataSize();
	if (dataSize > size || format.channels == 0) {
		std::abort();
	}
	std::unique_ptr<uint8_t[]> buffer(new uint8_t[dataSize + 1]);
	if (wave.Read(buffer.get(), static_cast<int>(dataSize)) != static_cast<int>(dataSize)) {
		std::abort();
	}
	wave.Seek(static_cast<int>(dataSize / 2));
	const int rest = wave.Read(buffer.get(), static_cast<int>(dataSize));
	if (rest < 0 || static_cast<uint32_t>(rest) > dataSize) {
		std::abort();
	}
	return 0;
}
