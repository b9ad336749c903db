// Writing four-channel ProTracker modules from lists of notes, broken forms included.
#include "tests/support/ModFileWriter.h"

#include <algorithm>

namespace {

void Byte(std::string &file, int value) {
	file += static_cast<char>(value & 0xFF);
}

// High byte first, so 0x1234 is written as 0x12 then 0x34 whatever the host's byte order.
void Word(std::string &file, int value) {
	Byte(file, value >> 8);
	Byte(file, value);
}

// Fills a field of exactly size bytes: longer text is cut, shorter text is padded with zeros, so
// the fields after it keep their offsets.
void Text(std::string &file, const std::string &text, size_t size) {
	for (size_t i = 0; i < size; i++) {
		Byte(file, i < text.size() ? text[i] : 0);
	}
}

}

std::string MakeModFile(const axModSpec &spec) {
	std::string file;
	Text(file, spec.name, 20);
	for (int i = 0; i < 31; i++) {
		const axModSample sample = i < int(spec.samples.size()) ? spec.samples[i] : axModSample{"", {}, -1, 0, 0, 0, 0};
		Text(file, sample.name, 22);
		// A length given in the spec is written even when it disagrees with the data, which is how
		// a header can promise more or less than follows.
		Word(file, sample.lengthWords >= 0 ? sample.lengthWords : int(sample.data.size() / 2));
		Byte(file, sample.finetune);
		Byte(file, sample.volume);
		// Loop values are bytes in the spec and words in the file: the default loopLength of 2 is
		// written as 1.
		Word(file, sample.loopStart / 2);
		Word(file, sample.loopLength / 2);
	}
	Byte(file, spec.songLength);
	Byte(file, 127);
	for (int i = 0; i < 128; i++) {
		Byte(file, i < int(spec.orders.size()) ? spec.orders[i] : 0);
	}
	Text(file, spec.signature, 4);
	int patterns = 0;
	for (int order : spec.orders) {
		// The highest order decides how many patterns are written: orders {0, 2} give three, and
		// any the spec lacks are filled with empty cells.
		patterns = order + 1 > patterns ? order + 1 : patterns;
	}
	for (int p = 0; p < patterns; p++) {
		for (int cell = 0; cell < 64 * 4; cell++) {
			axModNote note;
			if (p < int(spec.patterns.size()) && cell < int(spec.patterns[p].size())) {
				note = spec.patterns[p][cell];
			}
			// The sample number is split around the 12-bit period. Sample 0x1F, period 0x1AC,
			// effect 0xC and param 0x40 become 11 AC FC 40.
			Byte(file, (note.sample & 0xF0) | ((note.period >> 8) & 0x0F));
			Byte(file, note.period);
			Byte(file, ((note.sample & 0x0F) << 4) | (note.effect & 0x0F));
			Byte(file, note.param);
		}
	}
	for (const axModSample &sample : spec.samples) {
		// Lengths count words, so an odd last byte is dropped: 5 bytes of data write 4.
		const size_t length = sample.data.size() / 2 * 2;
		for (size_t i = 0; i < length; i++) {
			Byte(file, sample.data[i]);
		}
	}
	file.append(spec.extraBytes, '\0');
	// Cutting comes after the extra bytes, and the clamp keeps the unsigned size from wrapping
	// when the cut exceeds the file.
	file.resize(file.size() - std::min<size_t>(spec.cutBytes, file.size()));
	return file;
}

void SetModNote(std::vector<axModNote> &pattern, int row, int channel, const axModNote &note) {
	if (pattern.size() < 64 * 4) {
		pattern.resize(64 * 4);
	}
	// Cells lie row after row, so row 2, channel 1 is cell 9. Rows run from 0 to 63 and channels
	// from 0 to 3.
	pattern[row * 4 + channel] = note;
}

std::vector<int8_t> SquareSample(int cycle, int cycles, int amplitude) {
	std::vector<int8_t> data;
	for (int c = 0; c < cycles; c++) {
		for (int i = 0; i < cycle; i++) {
			// An odd cycle has its extra byte in the low half: a cycle of 5 gives 2 high and 3
			// low.
			data.push_back(static_cast<int8_t>(i < cycle / 2 ? amplitude : -amplitude));
		}
	}
	return data;
}

std::vector<int8_t> SawSample(int cycle, int cycles) {
	std::vector<int8_t> data;
	for (int c = 0; c < cycles; c++) {
		for (int i = 0; i < cycle; i++) {
			// A cycle of 4 gives -128, -64, 0, 64. As i stays below cycle the sum never passes
			// 127, so it fits the signed byte.
			data.push_back(static_cast<int8_t>(-128 + i * 256 / cycle));
		}
	}
	return data;
}
