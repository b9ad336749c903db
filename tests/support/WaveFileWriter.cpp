// Writing wave files as their layouts say, and tones to fill them.
#include "tests/support/WaveFileWriter.h"

#include <cmath>

namespace {

// Builds RIFF WAVE bytes in memory, and sine samples to fill them. The sample bytes are gathered
// first, so the data chunk's size is known when its header is written; the chunks then go into a
// body whose length becomes the RIFF size. The two helpers append integers low byte first, as RIFF
// stores them.
void Put16(std::string &out, uint32_t v) {
	out.push_back(static_cast<char>(v & 0xFF));
	out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string &out, uint32_t v) {
	Put16(out, v & 0xFFFF);
	Put16(out, v >> 16);
}

}  // namespace

std::string MakeWaveFile(const std::vector<int16_t> &values, const axWaveSpec &spec) {
	std::string data;
	for (int16_t v : values) {
		if (spec.bits == 8) {
			// The high byte runs from -128 to 127, and adding 128 makes it unsigned: -32768 gives
			// 0, 0 gives 128.
			data.push_back(static_cast<char>((v >> 8) + 128));
		} else {
			Put16(data, static_cast<uint16_t>(v));
		}
	}
	if (spec.oddByte) {
		data.push_back('\x7f');
	}
	std::string body = "WAVE";
	if (spec.listFirst) {
		body += "LIST";
		// The size leaves out the zero byte pushed below, which pads the odd body to an even
		// length.
		Put32(body, 5);
		body += "INFOx";
		body.push_back('\0');
	}
	body += "fmt ";
	Put32(body, static_cast<uint32_t>(spec.fmtSize));
	Put16(body, static_cast<uint32_t>(spec.formatTag));
	Put16(body, static_cast<uint32_t>(spec.channels));
	Put32(body, static_cast<uint32_t>(spec.rate));
	const int blockAlign = spec.channels * spec.bits / 8;
	Put32(body, static_cast<uint32_t>(spec.rate * blockAlign));
	Put16(body, static_cast<uint32_t>(blockAlign));
	Put16(body, static_cast<uint32_t>(spec.bits));
	if (spec.fmtSize == 18) {
		Put16(body, 0);
	}
	body += "data";
	Put32(body, static_cast<uint32_t>(spec.declaredDataSize >= 0 ? spec.declaredDataSize : static_cast<int64_t>(data.size())));
	body += data;
	std::string file = "RIFF";
	// Taken before the cut below, so a truncated file still declares its full length.
	Put32(file, static_cast<uint32_t>(body.size()));
	file += body;
	file.resize(file.size() - static_cast<size_t>(spec.truncate));
	return file;
}

std::vector<int16_t> MakeTone(int frames, float frequency, float amplitude, int rate) {
	std::vector<int16_t> tone(static_cast<size_t>(frames));
	for (int i = 0; i < frames; i++) {
		tone[static_cast<size_t>(i)] = static_cast<int16_t>(
			std::lround(amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * i / rate)));
	}
	return tone;
}
