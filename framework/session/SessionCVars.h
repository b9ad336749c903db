// The session's settings.
#ifndef VORN3_FRAMEWORK_SESSION_SESSIONCVARS_H
#define VORN3_FRAMEWORK_SESSION_SESSIONCVARS_H

#include "framework/CVarSystem.h"

// The session's settings.
extern axCVar com_showAngles;
extern axCVar com_minTics;
extern axCVar com_showTics;
extern axCVar com_fixedTic;
extern axCVar com_showDemo;
extern axCVar com_skipGameDraw;
// How many redraws are averaged into each capture picture, passed as the screenshot's blend count.
extern axCVar com_aviDemoSamples;
extern axCVar com_aviDemoWidth;
extern axCVar com_aviDemoHeight;
// Each CaptureAVIFrames call advances the frame clock by this times 0.48, so 4 adds 1.92.
extern axCVar com_aviDemoTics;
extern axCVar com_wipeSeconds;
extern axCVar com_numQuicksaves;
extern axCVar com_disableAutoSaves;
extern axCVar morw_g_skipHitEffect;

#endif
