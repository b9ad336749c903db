// The sound level meter and the waveform display.
#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "lib/core/Heap.h"
#include "platform/Threads.h"
#include "sound/SoundSystemLocal.h"

namespace {

// Draws the mix buffer as an image, either one level bar per speaker or a waveform trace, with
// peaks held between calls. MeterImage clears one shared image under the lock and passes the time
// to DrawLevelMeter or DrawWaveform. Both draw through the bounds check of Plot and age their
// peaks with HoldPeak. They share meterLevel and meterHoldUntil, indexed by speaker in one mode
// and by image column in the other.
const uint32_t speakerColors[SOUND_MAX_SPEAKERS] = {
	0xFF007F00, 0xFF007F7F, 0xFF00007F, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF,
};

void Plot(uint32_t *image, int row, int x, uint32_t color) {
	if (row >= 0 && row < METER_IMAGE_HEIGHT && x >= 0 && x < METER_IMAGE_WIDTH) {
		image[row * METER_IMAGE_WIDTH + x] = color;
	}
}

// A held level drops by 2 once its time is up (a level of 1 to 0).
void HoldPeak(int &level, int &holdUntil, int value, int holdTime, int now) {
	// With a hold time of 100, a rise at 5000 holds through 5100; later calls then take off 2
	// each. A value equal to the level does not renew the hold.
	if (level < value) {
		level = value;
		holdUntil = holdTime + now;
	} else if (holdUntil < now && level > 0) {
		level = level > 1 ? level - 2 : 0;
	}
}

}  // namespace

cinFrame_t axSoundSystemLocal::MeterImage(int, bool waveform) {
	if (!isInitialized) {
		return cinFrame_t{ 0, 0, nullptr, 0 };
	}
	axCriticalSectionLock lock;
	if (!meterImage) {
		meterImage = static_cast<uint32_t *>(Mem_Alloc(METER_IMAGE_WIDTH * METER_IMAGE_HEIGHT * 4));
	}
	std::memset(meterImage, 0, METER_IMAGE_WIDTH * METER_IMAGE_HEIGHT * 4);
	const int now = static_cast<int>(Sys_Milliseconds());
	if (waveform) {
		DrawWaveform(now);
	} else {
		DrawLevelMeter(now);
	}
	return cinFrame_t{ METER_IMAGE_WIDTH, METER_IMAGE_HEIGHT, reinterpret_cast<const uint8_t *>(meterImage), 0 };
}

void axSoundSystemLocal::DrawLevelMeter(int now) {
	const int n = numSpeakers;
	const int width = n == 6 ? 20 : 63;
	const int spacing = n == 6 ? 40 : 128;
	for (int s = 0; s < n; s++) {
		int peak = 0;
		for (int i = 0; i < MIXBUFFER_SAMPLES; i++) {
			const int v = static_cast<int>(std::fabs(mixBuffer[i * n + s]));
			if (v > peak) {
				peak = v;
			}
		}
		// Full scale, 32768 / 256, gives 128. 0x8100 is the first peak that would give 129, so
		// height stays within 0 ... 128.
		const int height = peak >= 0x8100 ? 128 : peak / 256;
		const int x0 = spacing * s;
		for (int row = 127; row >= 127 - height && row >= 0; row--) {
			for (int x = x0; x < x0 + width; x++) {
				Plot(meterImage, row, x, 0xFF00FF00);
			}
		}
		HoldPeak(meterLevel[s], meterHoldUntil[s], height, s_meterTopTime.GetInteger(), now);
		const int level = meterLevel[s];
		// At 128 the mark would start at row -1, above the image.
		if (level >= 128) {
			continue;
		}
		const uint32_t color = level < 81 ? 0xFF007F00 : level < 113 ? 0xFF007F7F : 0xFF00007F;
		for (int row = 127 - level; row >= 127 - level - 3 && row >= 0; row--) {
			for (int x = x0; x < x0 + width; x++) {
				Plot(meterImage, row, x, color);
			}
		}
	}
}

void axSoundSystemLocal::DrawWaveform(int now) {
	const int n = numSpeakers;
	for (int s = 0; s < n; s++) {
		for (int x = 0; x < METER_IMAGE_WIDTH; x++) {
			float v = 0.0f;
			// Each column sums 32 frames, so the mix buffer must hold 32 * METER_IMAGE_WIDTH of
			// them. Sums within -4 ... 4 scale by 15.75 to at most 63 rows either side of row 64.
			for (int f = 32 * x; f < 32 * x + 32; f++) {
				v += mixBuffer[f * n + s] / 32768.0f;
			}
			int row, level;
			if (v < -4.0f) {
				row = 1;
				level = 63;
			} else if (v > 4.0f) {
				row = 127;
				level = 63;
			} else {
				const int k = static_cast<int>(v * 15.75f);
				row = k + 64;
				level = std::abs(k);
			}
			Plot(meterImage, row, x, speakerColors[s]);
			HoldPeak(meterLevel[x], meterHoldUntil[x], level, 100, now);
		}
	}
	// The held peaks take the colour after the speakers', the last for six.
	const uint32_t holdColor = speakerColors[n < SOUND_MAX_SPEAKERS ? n : SOUND_MAX_SPEAKERS - 1];
	for (int x = 0; x < METER_IMAGE_WIDTH; x++) {
		const int level = meterLevel[x];
		// A level of 10 fills rows 54 to 73, over the traces already drawn.
		for (int row = 64 - level; level > 0 && row < 64 + level; row++) {
			Plot(meterImage, row, x, holdColor);
		}
	}
}
