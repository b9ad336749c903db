// The player of four-channel ProTracker modules.
#ifndef VORN3_PORT_VITREO_MOD_H
#define VORN3_PORT_VITREO_MOD_H

#include <atomic>
#include <cstdint>

// The player of four-channel ProTracker modules ("M.K." at byte 1080): the
// reader, the module record, the row and tick sequencer with its effects,
// a debug listing and the release. Its voices are set through AHI (the
// module engine's audio); failures end the process with status 1 after
// their lines on standard error.

namespace vitreo {

struct ModSample {
	char name[22];
	uint32_t length;
	uint8_t finetune;
	uint8_t volume;
	uint32_t loopStart;
	uint32_t loopLength;
	int8_t *data;
};

struct ModNote {
	uint8_t sample;
	uint16_t period;
	uint8_t effect;
	uint8_t param;
	// The period is one of the first row of the period table, at noteIndex.
	uint8_t found;
	uint8_t noteIndex;
};

struct ModChannel {
	uint8_t sample;
	uint8_t volume;
	uint32_t offset;
	uint8_t portaSpeed, vibratoSpeed, vibratoDepth, tremoloSpeed, tremoloDepth;
	int16_t pan;
	int16_t period;
	uint8_t waveControl;
	uint8_t vibratoPos, tremoloPos;
	int16_t portaTarget;
	uint8_t loopRow, loopCount;
	// The row's note delay has fired (once, pattern delays or not).
	uint8_t delayFired;
};

struct ModModule {
	char name[20];
	ModSample samples[31];
	uint8_t songLength;
	uint16_t patternCount;
	uint8_t orders[128];
	uint8_t channelCount;
	ModNote **patterns;
	// The player function and the program's thread share it.
	std::atomic<uint8_t> playing;
	ModChannel channels[4];
	uint8_t speed;
	uint8_t orderPos;
	uint8_t pattern;
	int16_t row;
	uint8_t patternDelay;
	uint32_t fileSize;
	// The row last played, which the ticks between rows work on; -1 before
	// the first.
	int16_t lastPattern;
	int16_t lastRow;
};

// Ticks since the last row, shared by every module.
extern uint8_t modTick;

extern const uint16_t modPeriodTable[16][36];
extern const uint8_t modSineTable[32];

enum modLoadFailure_t {
	MOD_LOADED,
	MOD_NOT_PROTRACKER,
	MOD_NO_MEMORY,
	MOD_SHORT_SAMPLE,
	MOD_SIZE_MISMATCH,
};

struct modLoadResult_t {
	modLoadFailure_t failure;
	// Where the reading ended.
	uint32_t position;
	// Bytes read past the end, each of them 0.
	uint32_t pastEnd;
};

// The reader over a file's bytes (of which available are at hand, of a
// file of fileSize bytes); a failure leaves the record empty.
modLoadResult_t ModLoadBuffer(const uint8_t *data, uint32_t available, uint32_t fileSize, ModModule *module);
// Reads the file; every failure is printed and ends the process.
void LoadMOD(const char *path, ModModule *module);
void PrintDebug(const ModModule *module);
void FreeMemoryEGL(ModModule *module);
// The blocks of the patterns and samples freed and their pointers cleared.
void ModReleaseMemory(ModModule *module);

// One tick of the sequencer.
void PlayMOD(ModModule *module);
// A row's start, for every channel.
void UpdateNote(ModModule *module, const ModNote *notes);
// A tick between rows, for every channel of the row last played.
void UpdateEffect(ModModule *module, const ModNote *notes, uint8_t tick);

// The voice steps; a channel number of 4 or more sets no volume.
void ModTriggerSample(int channel, uint16_t sound, uint32_t offset, uint32_t length, uint32_t loopStart,
	uint32_t loopLength);
void ModSetFrequency(int channel, uint32_t hertz);
void ModSetVolume(int channel, int volume);
void ModVibrato(ModModule *module, int channel);
void ModTremolo(ModModule *module, int channel);
void ModTonePortamento(ModModule *module, int channel);
// trunc(7093789 / 2p) in single precision, its low 16 bits; 0 for a period of 0 or less.
uint32_t ModPeriodToFrequency(int32_t period);

}

#endif
