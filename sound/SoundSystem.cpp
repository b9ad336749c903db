#include "sound/SoundSystem.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "renderer/Cinematic.h"

static axCVar s_noSound("s_noSound", "0", CVAR_SOUND | CVAR_BOOL | CVAR_NOCHEAT, "");
static axCVar s_numberOfSpeakers("s_numberOfSpeakers", "2", CVAR_SOUND | CVAR_ARCHIVE | CVAR_INTEGER,
	"number of speakers");

// The sound system's least form: no device and no worlds yet, so there is
// nothing to mix.
class axSoundSystemLocal : public axSoundSystem {
public:
	void Init() override;
	void Shutdown() override;
	void AsyncUpdate(int) override {}
	void AsyncUpdateWrite(int) override {}
	axSoundWorld *GetPlayingSoundWorld() override { return nullptr; }
	void PrintMemInfo(axMemInfo *) override {}
	int GetSoundDecoderInfo(int, soundDecoderInfo_t &) override { return -1; }
	void SetMute(bool mute) override { muted = mute; }
	bool IsMuted() const override { return muted; }
	// Nothing plays, so there is nothing to draw.
	cinFrame_t OutputPicture(int, bool) override { return cinFrame_t{}; }

private:
	bool muted = false;
};

static axSoundSystemLocal soundSystemLocal;
axSoundSystem *soundSystem = &soundSystemLocal;

static void Restart_f(const axCmdArgs &) {
	soundSystem->Shutdown();
	soundSystem->Init();
}

void axSoundSystemLocal::Init() {
	cmdSystem->AddCommand("s_restart", Restart_f, CMD_FL_SOUND, "restarts the sound system");
}

void axSoundSystemLocal::Shutdown() {
	cmdSystem->RemoveCommand("s_restart");
}
