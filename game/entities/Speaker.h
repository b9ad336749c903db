// axSound, the placed speaker: continuous, toggled or repeated sounds.
#ifndef VORN3_GAME_ENTITIES_SPEAKER_H
#define VORN3_GAME_ENTITIES_SPEAKER_H

#include "game/entities/entity/Entity.h"

extern const axEventDef EV_Speaker_On;
extern const axEventDef EV_Speaker_Off;

// A placed speaker playing its "s_shader": continuously, toggled by
// activation, or repeated every "wait" seconds give or take "random".
class axSound : public axEntity {
	CLASS_PROTOTYPE(axSound);

public:
	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void UpdateChangeableSpawnArgs(const axDict *source) override;
	void Think() override;
	// Opens the sound editor on the speaker's keys.
	void ShowEditingDialog() override;
	// Replaces the sound; the channel is not used.
	void SetSound(const char *sound, int channel = 0);
	void DoSound(bool play);

	bool TimerActive() const { return timerActive; }
	float Wait() const { return wait; }
	float Random() const { return random; }
	int SoundEndTime() const { return soundEndTime; }

private:
	// Reads "random" and "wait", pulling random below a positive wait.
	void ReadTiming();
	void PostTimer();
	// A speaker with "s_music" is one of the game's music speakers.
	void ListMusicSpeaker() const;
	void Event_Trigger(axEntity *activator);
	void Event_On();
	void Event_Off();
	void Event_Timer();

	float reserved1 = 0.0f;
	float reserved2 = 0.0f;
	float random = 0.0f;
	float wait = 0.0f;
	bool timerActive = false;
	axVec3 moveOffset = axVec3(0.0f, 0.0f, 0.0f);
	axAngles rotateAngles = axAngles(0.0f, 0.0f, 0.0f);
	int soundEndTime = 0;
};

#endif
