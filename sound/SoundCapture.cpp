// The playing world's sound written beside a captured video: a raw file per
// speaker, block by block on game time, joined into a wave file for stereo.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Swap.h"
#include "lib/simd/Simd.h"
#include "sound/SoundCVars.h"
#include "sound/SoundSystemLocal.h"
#include "sound/SoundWorldLocal.h"

namespace {

// Records the playing world's mix as raw 16-bit files, one for each speaker. AVIOpen fixes the
// speaker count and start time and opens the files; each WriteCaptureBlock call mixes one block at
// captureTime44k and moves that time on. AVIClose writes a last block if one is due and closes the
// files; for two speakers JoinCaptureFiles then weaves them into a wave file and deletes them.
// Both name lists must follow the speaker order of the mix, since one index serves for both.
const char *const surroundFiles[SOUND_MAX_SPEAKERS] = {
	"channel_51_left.raw", "channel_51_right.raw", "channel_51_center.raw",
	"channel_51_lfe.raw", "channel_51_backleft.raw", "channel_51_backright.raw",
};
const char *const stereoFiles[2] = { "channel_left.raw", "channel_right.raw" };

// Lowest byte first, whatever the machine's own order: 44100 in four bytes comes out as 68, 172,
// 0, 0.
void PutLittle(uint8_t *out, uint32_t value, int bytes) {
	for (int i = 0; i < bytes; i++) {
		out[i] = static_cast<uint8_t>(value >> (8 * i));
	}
}

}  // namespace

void axSoundWorldLocal::AVIOpen(const char *path, const char *name) {
	captureDirectory = path;
	captureName = name;
	// Rounded down to a block boundary, which needs MIXBUFFER_SAMPLES to be a power of two. With
	// 4096, a game time of 10000 starts the capture at 8192.
	captureTime44k = gameTime44k & ~(MIXBUFFER_SAMPLES - 1);
	// The count stays as the files opened for it, whatever the setting does later.
	captureSpeakers = s_numberOfSpeakers.GetInteger() == 6 ? 6 : 2;
	const char *const *names = captureSpeakers == 6 ? surroundFiles : stereoFiles;
	for (int i = 0; i < captureSpeakers; i++) {
		if (captureFiles[i]) {
			axLib::fileSystem->CloseFile(captureFiles[i]);
		}
		// Nothing is put between the two parts, so path has to end in its own separator.
		const axStr fileName = captureDirectory + names[i];
		captureFiles[i] = axLib::fileSystem->OpenFileWrite(fileName.Text(), "fs_savepath");
	}
	if (captureFiles[0]) {
		soundSystemLocal.SetMute(true);
	}
}

void axSoundWorldLocal::WriteCaptureBlock() {
	const int n = captureSpeakers;
	static float mix[MIXBUFFER_SAMPLES * SOUND_MAX_SPEAKERS];
	// Clears only the part that n speakers use. The buffer is static, so two calls must not
	// overlap.
	SIMDProcessor->Memset(mix, 0, static_cast<int>(sizeof(float)) * MIXBUFFER_SAMPLES * n);
	OutputPass(captureTime44k, n, mix);
	int16_t block[MIXBUFFER_SAMPLES];
	for (int speaker = 0; speaker < n; speaker++) {
		for (int j = 0; j < MIXBUFFER_SAMPLES; j++) {
			const float v = mix[j * n + speaker];
			// Clamped before the cast, so a peak of 40000 becomes 32767 instead of a value int16_t
			// cannot hold.
			block[j] = v < -32768.0f ? -32768 : v > 32767.0f ? 32767 : static_cast<int16_t>(v);
			block[j] = SwapLittleShort(block[j]);
		}
		if (captureFiles[speaker]) {
			captureFiles[speaker]->Write(block, static_cast<int>(sizeof(block)));
		}
	}
	captureTime44k += MIXBUFFER_SAMPLES;
}

void axSoundWorldLocal::AVIClose() {
	if (!IsCapturing()) {
		return;
	}
	// Game time runs one block ahead for this test, so the sound since the last block is not lost.
	// With blocks of 4096, game time 10000 and capture time 8192 give 14096 - 8192 = 5904, above
	// 4095, and one more block is written.
	gameTime44k += MIXBUFFER_SAMPLES;
	if (gameTime44k - captureTime44k > MIXBUFFER_SAMPLES - 1) {
		WriteCaptureBlock();
	}
	gameTime44k -= MIXBUFFER_SAMPLES;
	for (axFile *&file : captureFiles) {
		if (file) {
			axLib::fileSystem->CloseFile(file);
			file = nullptr;
		}
	}
	soundSystemLocal.SetMute(false);
	if (captureSpeakers == 2) {
		JoinCaptureFiles();
	}
}

// The right and left raw files become one stereo wave file, and go.
void axSoundWorldLocal::JoinCaptureFiles() {
	const axStr waveName = captureDirectory + captureName + ".wav";
	const axStr leftName = captureDirectory + stereoFiles[0];
	const axStr rightName = captureDirectory + stereoFiles[1];
	axFile *wave = axLib::fileSystem->OpenFileWrite(waveName.Text(), "fs_savepath");
	if (!wave) {
		axLib::common->Error("Couldn't write %s", waveName.Text());
	}
	axFile *right = axLib::fileSystem->OpenFileRead(rightName.Text());
	axFile *left = right ? axLib::fileSystem->OpenFileRead(leftName.Text()) : nullptr;
	if (!right || !left) {
		axLib::fileSystem->CloseFile(wave);
		if (right) {
			axLib::fileSystem->CloseFile(right);
		}
		axLib::common->Error("Couldn't open %s", right ? leftName.Text() : rightName.Text());
	}
	// The right file alone sets the length: 8192 bytes of it make 16384 bytes of stereo data.
	const uint32_t dataSize = static_cast<uint32_t>(right->Length()) * 2;
	uint8_t header[44];
	std::memcpy(header, "RIFF", 4);
	// The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
	PutLittle(header + 4, 36 + dataSize, 4);
	std::memcpy(header + 8, "WAVEfmt ", 8);
	PutLittle(header + 16, 16, 4);
	PutLittle(header + 20, 1, 2);
	PutLittle(header + 22, 2, 2);
	PutLittle(header + 24, 44100, 4);
	PutLittle(header + 28, 176400, 4);
	PutLittle(header + 32, 4, 2);
	PutLittle(header + 34, 16, 2);
	std::memcpy(header + 36, "data", 4);
	PutLittle(header + 40, dataSize, 4);
	wave->Write(header, 44);
	uint8_t leftPiece[MIXBUFFER_SAMPLES * 2], rightPiece[MIXBUFFER_SAMPLES * 2], both[MIXBUFFER_SAMPLES * 4];
	for (int left16 = right->Length() / 2; left16 > 0;) {
		const int n = left16 < MIXBUFFER_SAMPLES ? left16 : MIXBUFFER_SAMPLES;
		const int gotLeft = left->Read(leftPiece, n * 2);
		const int gotRight = right->Read(rightPiece, n * 2);
		// A short or failed read is filled up with silence, so the data still adds up to the size
		// already in the header.
		if (gotLeft < n * 2) {
			std::memset(leftPiece + (gotLeft > 0 ? gotLeft : 0), 0, static_cast<size_t>(n * 2 - (gotLeft > 0 ? gotLeft : 0)));
		}
		if (gotRight < n * 2) {
			std::memset(rightPiece + (gotRight > 0 ? gotRight : 0), 0,
				static_cast<size_t>(n * 2 - (gotRight > 0 ? gotRight : 0)));
		}
		for (int i = 0; i < n; i++) {
			std::memcpy(both + 4 * i, leftPiece + 2 * i, 2);
			std::memcpy(both + 4 * i + 2, rightPiece + 2 * i, 2);
		}
		wave->Write(both, n * 4);
		left16 -= n;
	}
	axLib::fileSystem->CloseFile(wave);
	axLib::fileSystem->CloseFile(right);
	axLib::fileSystem->CloseFile(left);
	axLib::fileSystem->RemoveFile(rightName.Text());
	axLib::fileSystem->RemoveFile(leftName.Text());
}
