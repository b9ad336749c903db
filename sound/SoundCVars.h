// The s_ settings the sound files share.
#ifndef VORN3_SOUND_SOUNDCVARS_H
#define VORN3_SOUND_SOUNDCVARS_H

#include "framework/CVarSystem.h"

// The sound system's settings.
extern axCVar s_noSound;
// The objects are built during static initialisation, whose order across source files is not
// fixed, so a global constructor elsewhere must not read them.
extern axCVar s_device;
extern axCVar s_quadraticFalloff;
extern axCVar s_drawSounds;
extern axCVar s_showStartSound;
extern axCVar s_useOcclusion;
extern axCVar s_maxSoundsPerShader;
extern axCVar s_showLevelMeter;
extern axCVar s_constantAmplitude;
extern axCVar s_minVolume6;
extern axCVar s_dotbias6;
extern axCVar s_minVolume2;
extern axCVar s_dotbias2;
extern axCVar s_spatializationDecay;
extern axCVar s_meterTopTime;
// Decibels are logarithmic: 0 stands for an unchanged level and not for silence, and -20 for a
// tenth of the amplitude.
extern axCVar s_volume;
extern axCVar s_playDefaultSound;
extern axCVar s_subFraction;
extern axCVar s_globalFraction;
extern axCVar s_doorDistanceAdd;
extern axCVar s_singleEmitter;
extern axCVar s_numberOfSpeakers;
extern axCVar s_force22kHz;
extern axCVar s_clipVolumes;
extern axCVar s_realTimeDecoding;
extern axCVar s_slowAttenuate;
extern axCVar s_skipHelltimeFX;
extern axCVar s_useEAXReverb;
extern axCVar s_decompressionLimit;
extern axCVar s_alReverbGain;
extern axCVar s_enviroSuitCutoffFreq;
extern axCVar s_enviroSuitCutoffQ;
extern axCVar s_reverbTime;
extern axCVar s_reverbFeedback;


#endif
