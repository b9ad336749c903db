// The module's sequencer: rows, ticks, notes and their effects.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "port/vitreo/Mod.h"

namespace vitreo {

namespace {

// Plays a module one tick per PlayMOD call. When enough ticks have passed, UpdateNote starts a row
// through RowStart, which updates each channel's state and sets its voice; on the ticks between,
// UpdateEffect runs the continuing effects through TickEffect. Both change the ModChannel records,
// so what a row sets, such as a slide speed, is there for later ticks and rows. Jumps, breaks and
// loops work by changing the module's row and orderPos, which PlayMOD then steps on from. The tick
// count modTick is shared by all modules.
constexpr int EFFECT_EXTENDED = 14;
constexpr int EXTENDED_NOTE_DELAY = 13;

[[noreturn]] void Failed(const char *line) {
	std::fprintf(stderr, "%s\n", line);
	std::exit(1);
}

// A frequency from the period; none for a period of 0 or less.
void SetPeriodFrequency(int channel, int32_t period) {
	if (period > 0) {
		ModSetFrequency(channel, ModPeriodToFrequency(period));
	}
}

void Trigger(ModModule *module, int c) {
	const ModChannel &channel = module->channels[c];
	const ModSample &sample = module->samples[channel.sample];
	ModTriggerSample(c, channel.sample, channel.offset, sample.length, sample.loopStart, sample.loopLength);
}

bool IsNoteDelay(const ModNote &note) {
	return note.effect == EFFECT_EXTENDED && (note.param >> 4) == EXTENDED_NOTE_DELAY;
}

// The low two bits choose the shape: 1 is a ramp from 0 to 31 * 8 = 248, 2 a constant 255, and 0
// and 3 read the sine table. Masking the position keeps the index within its 32 entries.
int Wave(uint8_t waveform, uint8_t position) {
	switch (waveform & 3) {
	case 1:
		return (position & 31) * 8;
	case 2:
		return 255;
	default:
		return modSineTable[position & 31];
	}
}

uint8_t Advance(uint8_t position, uint8_t speed) {
	uint8_t next = static_cast<uint8_t>(position + speed);
	if (next > 31) {
		next = static_cast<uint8_t>(next - 64);
	}
	return next;
}

void VolumeSlide(ModChannel &channel, int c, uint8_t param) {
	// The sum is made in an int so that it can leave the range before the clamp: 62 with a
	// parameter of 0x50 gives 67 and ends at 64. When both digits are set, both apply.
	int volume = channel.volume;
	if (param >> 4) {
		volume += param >> 4;
	}
	if (param & 15) {
		volume -= param & 15;
	}
	channel.volume = static_cast<uint8_t>(std::clamp(volume, 0, 64));
	ModSetVolume(c, channel.volume);
}

// Starts one channel's row: the sample and note first, then the effect, then the voice, so the
// voice gets the values after the effect. jumped and broken carry over from the channels before it
// in the same row.
void RowStart(ModModule *module, int c, const ModNote &note, bool &jumped, bool &broken) {
	ModChannel &channel = module->channels[c];
	const uint8_t x = note.param >> 4, y = note.param & 15;
	channel.offset = 0;
	channel.delayFired = 0;
	// Numbers 1 to 31 become indexes 0 to 30; 0 keeps the channel's last sample.
	if (note.sample) {
		channel.sample = note.sample - 1;
		// A delayed note keeps the old volume until TickEffect fires it.
		if (!IsNoteDelay(note)) {
			channel.volume = module->samples[channel.sample].volume;
		}
	}
	if (note.found) {
		// The low four bits shape the vibrato and the high four the tremolo. A value of 4 or more
		// keeps the wave running across new notes, so 0x40 (64) leaves tremoloPos alone.
		if ((channel.waveControl & 15) <= 3) {
			channel.vibratoPos = 0;
		}
		if (channel.waveControl <= 63) {
			channel.tremoloPos = 0;
		}
		// Effects 3 and 5 slide towards the new note, so the old period stays as the starting
		// point and the sample is not triggered again below.
		if (note.effect != 3 && note.effect != 5) {
			channel.period = static_cast<int16_t>(
				modPeriodTable[module->samples[channel.sample].finetune & 15][note.noteIndex]);
		}
		channel.offset = 0;
	}
	if (note.effect != 0 || note.param != 0) {
		switch (note.effect) {
		case 3:
			// A parameter of 0 keeps the speed of an earlier row; the vibrato and tremolo digits
			// below work the same way.
			if (note.param) {
				channel.portaSpeed = note.param;
			}
			if (note.found) {
				channel.portaTarget = static_cast<int16_t>(note.period);
			}
			break;
		case 5:
			if (note.found) {
				channel.portaTarget = static_cast<int16_t>(note.period);
			}
			break;
		case 4:
			if (x) {
				channel.vibratoSpeed = x;
			}
			if (y) {
				channel.vibratoDepth = y;
			}
			break;
		case 7:
			if (x) {
				channel.tremoloSpeed = x;
			}
			if (y) {
				channel.tremoloDepth = y;
			}
			break;
		case 8:
			channel.pan = note.param;
			break;
		case 9:
			if (note.param) {
				// The parameter counts blocks of 256 bytes, so 0x10 starts at byte 4096, or at the
				// sample's length if that is less.
				channel.offset = std::min<uint32_t>(note.param * 256u, module->samples[channel.sample].length);
			}
			break;
		case 11:
			module->orderPos = note.param;
			// PlayMOD adds 1 to the row after UpdateNote, so -1 leads to row 0.
			module->row = -1;
			if (note.param >= module->songLength) {
				module->orderPos = 0;
			}
			jumped = true;
			break;
		case 12:
			channel.volume = std::min<uint8_t>(note.param, 64);
			break;
		case 13: {
			// The two hex digits are read as decimal ones: 0x32 means row 32, stored as 31 because
			// PlayMOD adds 1. A target of 0 or above 63 leads to row 0.
			const int target = x * 10 + y;
			module->row = static_cast<int16_t>(target >= 1 && target <= 63 ? target - 1 : -1);
			// If a channel before this one has already moved the order in this row, only the row
			// changes; otherwise two breaks in one row would skip an order.
			if (jumped || broken) {
				broken = true;
			} else {
				module->orderPos = module->orderPos + 1 >= module->songLength ? 0 : module->orderPos + 1;
				broken = true;
				jumped = false;
			}
			break;
		}
		case EFFECT_EXTENDED:
			switch (x) {
			case 1:
				channel.period = static_cast<int16_t>(channel.period - y);
				break;
			case 2:
				channel.period = static_cast<int16_t>(channel.period + y);
				break;
			case 4:
				channel.waveControl = static_cast<uint8_t>((channel.waveControl & 0xF0) | y);
				break;
			case 5:
				// This changes the module's sample itself, so it holds for every channel that
				// plays it. The period above is already looked up, so the change counts from the
				// next lookup.
				module->samples[channel.sample].finetune = y;
				break;
			case 6:
				// A parameter of 0 marks the loop's start. With y = 2 the first arrival sets the
				// count to 2 and goes back, the second lowers it to 1 and goes back, and the third
				// reaches 0 and goes on, so the section plays three times.
				if (y == 0) {
					channel.loopRow = static_cast<uint8_t>(module->row);
				} else if (channel.loopCount == 0) {
					channel.loopCount = y;
					module->row = static_cast<int16_t>(channel.loopRow - 1);
				} else if (--channel.loopCount != 0) {
					module->row = static_cast<int16_t>(channel.loopRow - 1);
				}
				break;
			case 7:
				channel.waveControl = static_cast<uint8_t>((channel.waveControl & 0x0F) | (y << 4));
				break;
			case 8:
				channel.pan = y;
				break;
			case 10:
				channel.volume = static_cast<uint8_t>(std::min(channel.volume + y, 64));
				break;
			case 11:
				channel.volume = static_cast<uint8_t>(std::max(channel.volume - y, 0));
				break;
			case EXTENDED_NOTE_DELAY:
				// Leaves before the voice is touched, so the old note sounds on until TickEffect
				// reaches the delay's tick.
				return;
			case 14:
				module->patternDelay = y;
				break;
			default:
				break;
			}
			break;
		case 15:
			if (note.param <= 31) {
				module->speed = note.param;
			}
			break;
		default:
			break;
		}
	}
	if (note.effect != 7) {
		ModSetVolume(c, channel.volume);
	}
	// Setting the frequency on each row also takes back any swing that a vibrato left on the
	// voice.
	SetPeriodFrequency(c, channel.period);
	if (note.found && note.effect != 3 && note.effect != 5) {
		Trigger(module, c);
	}
}

void TickEffect(ModModule *module, int c, const ModNote &note, uint8_t tick) {
	ModChannel &channel = module->channels[c];
	const uint8_t x = note.param >> 4, y = note.param & 15;
	switch (note.effect) {
	case 0:
		if (note.param) {
			const int step = tick % 3;
			SetPeriodFrequency(c, channel.period + (step == 0 ? 0 : step == 1 ? x : y));
		}
		break;
	case 1:
		channel.period = static_cast<int16_t>(channel.period - note.param);
		if (channel.period < 113) {
			channel.period = 113;
			// 31388 is the frequency of the limiting period: 7093789 / (2 * 113), cut to a whole
			// number. Likewise 4143 below belongs to period 856.
			ModSetFrequency(c, 31388);
		} else {
			SetPeriodFrequency(c, channel.period);
		}
		break;
	case 2:
		channel.period = static_cast<int16_t>(channel.period + note.param);
		if (channel.period > 856) {
			channel.period = 856;
			ModSetFrequency(c, 4143);
		} else {
			SetPeriodFrequency(c, channel.period);
		}
		break;
	case 3:
		ModTonePortamento(module, c);
		break;
	case 4:
		ModVibrato(module, c);
		break;
	case 5:
		ModTonePortamento(module, c);
		VolumeSlide(channel, c, note.param);
		break;
	case 6:
		ModVibrato(module, c);
		VolumeSlide(channel, c, note.param);
		break;
	case 7:
		ModTremolo(module, c);
		break;
	case 10:
		VolumeSlide(channel, c, note.param);
		break;
	case EFFECT_EXTENDED:
		if (x == 12 && tick == y) {
			channel.volume = 0;
			ModSetVolume(c, 0);
		} else if (x == EXTENDED_NOTE_DELAY && tick == y && !channel.delayFired) {
			channel.delayFired = 1;
			if (note.sample) {
				channel.volume = module->samples[channel.sample].volume;
			}
			SetPeriodFrequency(c, channel.period);
			ModSetVolume(c, channel.volume);
			Trigger(module, c);
		} else if (x == 9 && y != 0 && tick % y == 0) {
			Trigger(module, c);
		}
		break;
	default:
		break;
	}
}

}

void ModVibrato(ModModule *module, int c) {
	ModChannel &channel = module->channels[c];
	const int w = Wave(channel.waveControl & 15, channel.vibratoPos);
	// The swing goes to the voice only and channel.period stays, so it does not add up from tick
	// to tick. A wave of 255 with depth 4 gives 1020 >> 7 = 7, times 4 = 28.
	SetPeriodFrequency(c, channel.period + ((w * channel.vibratoDepth) >> 7) * 4);
	channel.vibratoPos = Advance(channel.vibratoPos, channel.vibratoSpeed);
}

void ModTremolo(ModModule *module, int c) {
	ModChannel &channel = module->channels[c];
	const int w = Wave(channel.waveControl >> 4, channel.tremoloPos);
	// channel.volume stays as the base, as the period does in the vibrato. A wave of 255 with
	// depth 4 adds 1020 >> 6 = 15.
	ModSetVolume(c, std::min(channel.volume + ((w * channel.tremoloDepth) >> 6), 64));
	channel.tremoloPos = Advance(channel.tremoloPos, channel.tremoloSpeed);
}

void ModTonePortamento(ModModule *module, int c) {
	ModChannel &channel = module->channels[c];
	if (channel.period < channel.portaTarget) {
		// The minimum here and the maximum below stop the slide at its target: from 428 to 400 at
		// speed 16 it goes to 412, then 400.
		channel.period = static_cast<int16_t>(std::min(channel.period + channel.portaSpeed, int(channel.portaTarget)));
	} else if (channel.period > channel.portaTarget) {
		channel.period = static_cast<int16_t>(std::max(channel.period - channel.portaSpeed, int(channel.portaTarget)));
	}
	SetPeriodFrequency(c, channel.period);
}

void UpdateNote(ModModule *module, const ModNote *notes) {
	if (!module || !notes) {
		Failed("UpdateNote() failed");
	}
	// These start afresh for each row and are shared by its channels, which run in order from 0.
	bool jumped = false, broken = false;
	for (int c = 0; c < module->channelCount && c < 4; c++) {
		RowStart(module, c, notes[c], jumped, broken);
	}
}

void UpdateEffect(ModModule *module, const ModNote *notes, uint8_t tick) {
	if (!module || !notes) {
		Failed("UpdateEffect() failed");
	}
	for (int c = 0; c < module->channelCount && c < 4; c++) {
		TickEffect(module, c, notes[c], tick);
	}
}

void PlayMOD(ModModule *module) {
	if (!module) {
		Failed("PlayMOD() failed");
	}
	modTick++;
	// Past the last order the song is over: no order is read.
	if (module->orderPos >= module->songLength || !module->patterns) {
		module->playing = 0;
		return;
	}
	module->pattern = module->orders[module->orderPos];
	const int notesPerRow = module->channelCount;
	// At speed 6 the row's call sets modTick to 0, the next five calls run the effects with ticks
	// 1 to 5, and the sixth starts the next row.
	if (module->speed > modTick) {
		if (module->lastRow >= 0) {
			// The last played position is used because row, and perhaps orderPos, have already
			// moved on to the next row.
			UpdateEffect(module, module->patterns[module->lastPattern] + module->lastRow * notesPerRow, modTick);
		}
		return;
	}
	if (module->patternDelay > 0) {
		// While a delay lasts, no new row is read, but the ticks go on with the effects of the
		// last one.
		module->patternDelay--;
	} else {
		// The position is saved before UpdateNote, whose effects may change the row.
		module->lastPattern = module->pattern;
		module->lastRow = module->row;
		UpdateNote(module, module->patterns[module->pattern] + module->row * notesPerRow);
		module->row++;
	}
	modTick = 0;
	if (module->row > 63) {
		module->orderPos++;
		if (module->orderPos < module->songLength) {
			module->pattern = module->orders[module->orderPos];
			module->row = 0;
		} else {
			// orderPos now equals the song length, so later calls stop at the check near the top.
			module->playing = 0;
		}
	}
}

}
