// The self-contained build decodes no compressed sounds: they never open.
#include "sound/WaveFile.h"

int axWaveFile::OpenOGG(const char *, waveFormat_t *) {
	return -1;
}

int axWaveFile::ReadOGG(void *, int, int *) {
	return -1;
}

int axWaveFile::CloseOGG() {
	return -1;
}

int axWaveFile::OpenMP3(const char *, waveFormat_t *) {
	return -1;
}

int axWaveFile::ReadMP3(void *, int, int *) {
	return -1;
}

int axWaveFile::CloseMP3() {
	return -1;
}
