// Reading a ProTracker module: the header, samples, orders and patterns,
// every size checked against the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/system/Exec.h"
#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Mod.h"

namespace vitreo {

// Turns the bytes of a module file into a ModModule with its own copies of patterns and samples.
// LoadMOD reads the file into a temporary buffer, ModLoadBuffer parses it through modReader_t, and
// LoadMOD then prints any failure and ends the process. Parsing follows the file's order, since
// each part starts where the last one ended. A successful load also sets the shared modTick below,
// so that the next PlayMOD call starts a row.
uint8_t modTick = 6;

namespace {

// The header before it takes 20 bytes of name, 31 sample headers of 30 bytes, 2 single bytes and
// 128 orders: 20 + 930 + 2 + 128 = 1080.
constexpr uint32_t SIGNATURE_OFFSET = 1080;
constexpr uint32_t ROWS = 64;
// The largest file that can hold a module: header, 256 patterns and 31
// samples of the largest length. A larger one fails the size check anyway.
constexpr uint32_t LARGEST_MODULE = 1084 + 256 * 1024 + 31 * 131070;

// Reads the file's bytes one after the other; a byte past the end is 0.
struct modReader_t {
	const uint8_t *data;
	uint32_t available;
	uint32_t position;
	uint32_t pastEnd;

	uint8_t Byte() {
		if (position >= available) {
			pastEnd++;
			// The position moves on past the end too, so a file cut short within its patterns ends
			// up beyond its size and cannot pass the later checks.
			position++;
			return 0;
		}
		return data[position++];
	}
	uint32_t Word() {
		// The high byte comes first in the file. Reading it in its own statement fixes the order
		// of the two calls.
		const uint32_t high = Byte();
		return high << 8 | Byte();
	}
	bool Signature() {
		static const char mk[] = "M.K.";
		bool same = true;
		for (int i = 0; i < 4; i++) {
			// The &= reads all four bytes even after a mismatch, so the position always moves by
			// 4.
			same &= Byte() == static_cast<uint8_t>(mk[i]);
		}
		return same;
	}
};

// The memory comes back zeroed, so ModReleaseMemory sees null for patterns that a failed load
// never reached.
void *Allocate(uint64_t size) {
	const aos::tag_t clear[] = {{aos::MEMORY_CLEAR_WITH, 0}, {aos::TAG_DONE, 0}};
	return aos::IExec->AllocVecTags(size, clear);
}

// Overwrites the pointers without freeing them, so blocks the record still owns must be released
// first.
void ClearModule(ModModule *module) {
	std::memset(static_cast<void *>(module), 0, sizeof(*module));
	module->playing = 0;
	module->lastPattern = -1;
	module->lastRow = -1;
}

void ReadSampleHeader(modReader_t &reader, ModSample &sample) {
	for (char &c : sample.name) {
		c = static_cast<char>(reader.Byte());
	}
	// Lengths are stored in units of two bytes: a stored 16 means 32 bytes, and the largest is
	// 65535 * 2 = 131070.
	sample.length = reader.Word() * 2;
	// Finetunes count by their low four bits, the rows of the period table.
	sample.finetune = reader.Byte() & 0x0F;
	const uint8_t volume = reader.Byte();
	sample.volume = volume > 64 ? 64 : volume;
	sample.loopStart = reader.Word() * 2;
	sample.loopLength = reader.Word() * 2;
}

void ReadNote(modReader_t &reader, ModNote &note) {
	const uint8_t b0 = reader.Byte(), b1 = reader.Byte(), b2 = reader.Byte(), b3 = reader.Byte();
	// The sample number is split over two bytes and the period over the first two. The bytes 01 AC
	// 1C 20 give sample 1, period 0x1AC = 428, effect 12 and parameter 32.
	const uint8_t sample = (b0 & 0xF0) + (b2 >> 4);
	// Numbers past the 31 samples name none.
	note.sample = sample > 31 ? 0 : sample;
	note.period = static_cast<uint16_t>(((b0 & 0x0F) << 8) + b1);
	note.effect = b2 & 0x0F;
	note.param = b3;
	note.found = 0;
	// The player uses the index to look up the same note in the row of the sample's finetune. When
	// no entry matches, noteIndex stays 0 from the cleared memory, so found must be checked first.
	for (uint8_t i = 0; i < 36; i++) {
		if (modPeriodTable[0][i] == note.period) {
			note.found = 1;
			note.noteIndex = i;
			break;
		}
	}
}

void Fail(const char *line) {
	std::fprintf(stderr, "%s\n", line);
}

[[noreturn]] void LoadFailed(const char *line) {
	if (line) {
		Fail(line);
	}
	Fail("LoadMOD() failed");
	std::exit(1);
}

}

modLoadResult_t ModLoadBuffer(const uint8_t *data, uint32_t available, uint32_t fileSize, ModModule *module) {
	ClearModule(module);
	modReader_t reader = {data, available, SIGNATURE_OFFSET, 0};
	module->fileSize = fileSize;
	modLoadResult_t result = {MOD_LOADED, 0, 0};
	// Every way out after this point goes through here. The position is saved first, and the
	// blocks are freed before the record is cleared, because freeing needs its pointers and
	// patternCount.
	auto finish = [&](modLoadFailure_t failure) {
		result.failure = failure;
		result.position = reader.position;
		result.pastEnd = reader.pastEnd;
		if (failure != MOD_LOADED) {
			ModReleaseMemory(module);
			ClearModule(module);
		}
		return result;
	};
	if (!reader.Signature()) {
		return finish(MOD_NOT_PROTRACKER);
	}
	module->channelCount = 4;
	reader.position = 0;
	for (char &c : module->name) {
		c = static_cast<char>(reader.Byte());
	}
	for (ModSample &sample : module->samples) {
		ReadSampleHeader(reader, sample);
	}
	const uint8_t songLength = reader.Byte();
	module->songLength = songLength > 128 ? 128 : songLength;
	// One byte between the song length and the orders is read and dropped, so that the orders
	// start at 952.
	reader.Byte();
	uint8_t largest = 0;
	for (uint8_t &order : module->orders) {
		order = reader.Byte();
		largest = order > largest ? order : largest;
	}
	// The count comes from the largest of all 128 orders, because the sample data begin only after
	// every stored pattern. An order of 255 gives 256, which needs more than a byte.
	module->patternCount = static_cast<uint16_t>(largest + 1);
	// These are the bytes already checked at the start; reading them again moves the position to
	// 1084, where the patterns begin.
	if (!reader.Signature()) {
		return finish(MOD_NOT_PROTRACKER);
	}
	const uint32_t notesPerPattern = ROWS * module->channelCount;
	module->patterns = static_cast<ModNote **>(Allocate(uint64_t(module->patternCount) * sizeof(ModNote *)));
	if (!module->patterns) {
		return finish(MOD_NO_MEMORY);
	}
	for (uint16_t p = 0; p < module->patternCount; p++) {
		module->patterns[p] = static_cast<ModNote *>(Allocate(uint64_t(notesPerPattern) * sizeof(ModNote)));
		if (!module->patterns[p]) {
			return finish(MOD_NO_MEMORY);
		}
		for (uint32_t n = 0; n < notesPerPattern; n++) {
			ReadNote(reader, module->patterns[p][n]);
		}
	}
	for (ModSample &sample : module->samples) {
		if (sample.length == 0) {
			continue;
		}
		sample.data = static_cast<int8_t *>(Allocate(sample.length));
		if (!sample.data) {
			return finish(MOD_NO_MEMORY);
		}
		// The position may already lie past the end, and the unsigned subtraction would then wrap
		// to a huge number.
		const uint32_t left = reader.position < available ? available - reader.position : 0;
		if (left < sample.length) {
			return finish(MOD_SHORT_SAMPLE);
		}
		std::memcpy(sample.data, data + reader.position, sample.length);
		reader.position += sample.length;
	}
	// The file must end exactly after the last sample, so extra bytes at the end also fail the
	// load.
	if (reader.position != fileSize) {
		return finish(MOD_SIZE_MISMATCH);
	}
	module->speed = 6;
	module->orderPos = 0;
	module->row = 0;
	module->playing = 0;
	// Every module's first tick plays its row 0.
	modTick = 6;
	return finish(MOD_LOADED);
}

void LoadMOD(const char *path, ModModule *module) {
	if (!module) {
		LoadFailed(nullptr);
	}
	ClearModule(module);
	if (audioDebug) {
		std::printf("%s\n", "Loading now Amiga ProTracker MOD file ...");
	}
	FILE *file = path ? std::fopen(path, "rb") : nullptr;
	if (!file) {
		LoadFailed("fopen() failed");
	}
	if (std::fseek(file, 0, SEEK_END) != 0) {
		LoadFailed("fseek() failed");
	}
	const long end = std::ftell(file);
	if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
		LoadFailed("fseek() failed");
	}
	const uint32_t fileSize = static_cast<uint64_t>(end) > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(end);
	// The cap limits the allocation for huge files. The real size still goes to ModLoadBuffer,
	// where it can never equal the position reached.
	const uint32_t available = fileSize > LARGEST_MODULE ? LARGEST_MODULE : fileSize;
	uint8_t *data = static_cast<uint8_t *>(aos::IExec->AllocVecTags(available, nullptr));
	if (!data) {
		LoadFailed("calloc() failed");
	}
	if (std::fread(data, 1, available, file) != available) {
		LoadFailed("fread() failed");
	}
	const modLoadResult_t result = ModLoadBuffer(data, available, fileSize, module);
	// The module holds copies of everything it needs, so the buffer can go before the result is
	// looked at.
	aos::IExec->FreeVec(data);
	for (uint32_t i = 0; i < result.pastEnd; i++) {
		std::printf("%s\n", "ReadByte: fread() end-of-file properly reached");
	}
	switch (result.failure) {
	case MOD_NOT_PROTRACKER:
		// This failure has its own single line and exits without the closing line that LoadFailed
		// adds.
		Fail("Not a valid ProTracker [M.K.] mod with 31 samples and 4 channels");
		std::exit(1);
	case MOD_NO_MEMORY:
		LoadFailed("calloc() failed");
	case MOD_SHORT_SAMPLE:
		LoadFailed("fread() failed");
	case MOD_SIZE_MISMATCH:
		std::fprintf(stderr, "File size: <%7u>, read bytes <%7u>\n", fileSize, result.position);
		LoadFailed("End-of-file expected but not found");
	case MOD_LOADED:
		break;
	}
	if (audioDebug) {
		std::printf("%s\n", "End-of-file properly reached");
	}
	std::fclose(file);
	if (audioDebug) {
		std::printf("%s\n", "LoadMOD() ................................................... [ OK ]");
	}
}

}
