// The self-contained build's sound system, which opens no device.
#include "framework/Common.h"
#include "renderer/cinematic/Cinematic.h"
#include "framework/services/SoundSystem.h"
#include "sound/SoundSystemNoDevice.h"

// The self-contained build has no OpenAL: its sound system opens no device,
// makes no worlds and mixes nothing, as after an Init that found no device.
class axSoundSystemNoDevice : public axSoundSystem {
public:
	void Init() override {
		axLib::common->Printf("----- Initializing OpenAL AmigaOS4 for Vorn3 Vitreo 2023 -----\n");
		axLib::common->Printf("OpenAL: failed to open default device (0x0), disabling sound\n");
	}
	void Shutdown() override {}
	bool InitHW() override { return false; }
	bool ShutdownHW() override { return false; }
	int AsyncUpdate(int) override { return 0; }
	int AsyncUpdateWrite(int) override { return 0; }
	void SetMute(bool) override {}
	cinFrame_t MeterImage(int, bool) override { return cinFrame_t{ 0, 0, nullptr, 0 }; }
	int GetSoundDecoderInfo(int, soundDecoderInfo_t &) override { return -1; }
	axSoundWorld *AllocSoundWorld(axRenderWorld *) override { return nullptr; }
	void SetPlayingSoundWorld(axSoundWorld *) override {}
	axSoundWorld *GetPlayingSoundWorld() override { return nullptr; }
	void BeginLevelLoad() override {}
	void EndLevelLoad(const char *) override {}
	int AsyncMix(int, float *) override { return 0; }
	void PrintMemInfo(axMemInfo *) override {}
	int GetEFXState() override { return -1; }
};

static axSoundSystemNoDevice noDevice;
axSoundSystem &soundSystemNoDevice = noDevice;
