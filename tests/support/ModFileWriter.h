// Four-channel ProTracker modules from lists of notes, and broken forms of them.
#ifndef VORN3_TESTS_SUPPORT_MODFILEWRITER_H
#define VORN3_TESTS_SUPPORT_MODFILEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Four-channel ProTracker modules ("M.K.") from lists of notes, and broken
// forms of them, written byte by byte so both byte orders make the same file.

struct axModNote {
	int sample = 0;
	int period = 0;
	int effect = 0;
	int param = 0;
};

struct axModSample {
	std::string name;
	std::vector<int8_t> data;
	// The header's bytes as written; a length in words of -1 is the data's.
	int lengthWords = -1;
	int finetune = 0;
	int volume = 64;
	int loopStart = 0;
	int loopLength = 2;
};

struct axModSpec {
	std::string name = "vorn3 module";
	// Samples 1 ... 31; those not given are empty.
	std::vector<axModSample> samples;
	int songLength = 1;
	std::vector<int> orders = {0};
	// 64 rows of 4 cells each, row after row; missing cells are empty.
	std::vector<std::vector<axModNote>> patterns = {{}};
	std::string signature = "M.K.";
	// Bytes added after the last sample, or cut from the end.
	int extraBytes = 0;
	int cutBytes = 0;
};

std::string MakeModFile(const axModSpec &spec);

// A cell of a pattern, the pattern grown to hold it.
void SetModNote(std::vector<axModNote> &pattern, int row, int channel, const axModNote &note);

// A square wave of the cycle length in bytes, repeated; a saw rising over its cycle.
std::vector<int8_t> SquareSample(int cycle, int cycles, int amplitude = 100);
std::vector<int8_t> SawSample(int cycle, int cycles);

#endif
