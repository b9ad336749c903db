// The module engine that plays one ProTracker module through AHI.
#ifndef VORN3_PORT_VITREO_AHIENGINE_H
#define VORN3_PORT_VITREO_AHIENGINE_H

#include <atomic>

#include "port/system/Ahi.h"
#include "port/vitreo/Mod.h"

// The module engine: one ProTracker module through four AHI channels, its
// player function called by AHI 50 times a second. Every failure is fatal
// (status 1) after its lines on standard error.

namespace vitreo {

// Taken from the settings by StartAHIEngine when they are 1; never cleared.
extern int16_t audioDebug, useAudioRequester, fixedMixRate;
extern int16_t ahiEngineActive;

extern aos::msgPort_t *ahiPort;
extern aos::ahiRequest_t *ahiRequest;
extern aos::device_t *ahiBase;
// Both engines' interface: only one of them is open at a time.
extern aos::ahiIFace_t *IAHI;
extern aos::audioCtrl_t *engineAudio;
extern uint32_t ahiMixFrequency;
extern ModModule engineModule;
extern aos::hook_t playerHook;

// The task that allocated the audio receives this when the song ends.
constexpr uint32_t END_OF_SONG_SIGNAL = 0x10;

void StartAHIEngine(const char *path);
int StopAHIEngine(const char *unused);
void OpenSoundDevice();
void CloseSoundDevice();
void AllocAudio(ModModule *module);
void FreeAudio(ModModule *module);
uint32_t ModPlayerHook(aos::hook_t *hook, aos::audioCtrl_t *audio);

}

#endif
