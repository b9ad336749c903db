// The sound system's s_ settings with their defaults, flags and ranges.
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "sound/SoundCVars.h"

namespace {
// Defines the sound settings as global objects, built during static initialisation from a console
// name, a default given as text, flags and a help text, some with a range and a completion
// function. SND holds the two flags they share, to which each setting adds its own. Sound code
// reads the objects through the declarations in SoundCVars.h.
constexpr int SND = CVAR_SOUND | CVAR_STATIC;
// Stands before the settings because objects in one source file are initialised in order, and the
// boolean ones take it as an argument.
const completionFunc_t Bool = axCmdSystem::CompleteBoolean;
}  // namespace

axCVar s_noSound("s_noSound", "0", SND | CVAR_BOOL | CVAR_NOCHEAT, "", Bool);
axCVar s_device("s_device", "default", SND | CVAR_NOCHEAT | CVAR_ARCHIVE,
	"the audio device to use ('default' for the default audio device)");
axCVar s_quadraticFalloff("s_quadraticFalloff", "1", SND | CVAR_BOOL, "", Bool);
axCVar s_drawSounds("s_drawSounds", "0", SND | CVAR_INTEGER, "", 0, 2, axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar s_showStartSound("s_showStartSound", "0", SND | CVAR_BOOL, "", Bool);
axCVar s_useOcclusion("s_useOcclusion", "1", SND | CVAR_BOOL, "", Bool);
// The range appears twice, as the setting's limits and as the template arguments of its
// completion; change both together.
axCVar s_maxSoundsPerShader("s_maxSoundsPerShader", "0", SND | CVAR_INTEGER | CVAR_ARCHIVE, "", 0, 10,
	axCmdSystem::CompleteIntegerRange<0, 10>);
axCVar s_showLevelMeter("s_showLevelMeter", "0", SND | CVAR_BOOL, "", Bool);
axCVar s_constantAmplitude("s_constantAmplitude", "-1", SND | CVAR_FLOAT, "");
axCVar s_minVolume6("s_minVolume6", "0", SND | CVAR_FLOAT, "");
axCVar s_dotbias6("s_dotbias6", "0.8", SND | CVAR_FLOAT, "");
axCVar s_minVolume2("s_minVolume2", "0.25", SND | CVAR_FLOAT, "");
axCVar s_dotbias2("s_dotbias2", "1.1", SND | CVAR_FLOAT, "");
axCVar s_spatializationDecay("s_spatializationDecay", "2", SND | CVAR_FLOAT | CVAR_ARCHIVE, "");
axCVar s_reverse("s_reverse", "0", SND | CVAR_BOOL | CVAR_ARCHIVE, "", Bool);
axCVar s_meterTopTime("s_meterTopTime", "2000", SND | CVAR_INTEGER | CVAR_ARCHIVE, "");
// The console name differs from the variable: a lookup by text has to use s_volume_dB.
axCVar s_volume("s_volume_dB", "0", SND | CVAR_FLOAT | CVAR_ARCHIVE, "volume in dB");
axCVar s_playDefaultSound("s_playDefaultSound", "1", SND | CVAR_BOOL | CVAR_ARCHIVE, "play a beep for missing sounds",
	Bool);
axCVar s_subFraction("s_subFraction", "0.75", SND | CVAR_FLOAT | CVAR_ARCHIVE, "volume to subwoofer in 5.1");
axCVar s_globalFraction("s_globalFraction", "0.8", SND | CVAR_FLOAT | CVAR_ARCHIVE,
	"volume to all speakers when not spatialized");
axCVar s_doorDistanceAdd("s_doorDistanceAdd", "150", SND | CVAR_FLOAT | CVAR_ARCHIVE,
	"reduce sound volume with this distance when going through a door");
axCVar s_singleEmitter("s_singleEmitter", "0", SND | CVAR_INTEGER, "mute all sounds but this emitter");
axCVar s_numberOfSpeakers("s_numberOfSpeakers", "2", SND | CVAR_ARCHIVE, "number of speakers");
// HalveRate reads this while a sample loads, so a change leaves samples already loaded as they are
// until they load again.
axCVar s_force22kHz("s_force22kHz", "0", SND | CVAR_BOOL, "", Bool);
axCVar s_clipVolumes("s_clipVolumes", "1", SND | CVAR_BOOL, "", Bool);
// axSampleDecoder::Init reads this to choose how many base blocks to reserve, 10 when set and 1
// when not.
axCVar s_realTimeDecoding("s_realTimeDecoding", "1", SND | CVAR_BOOL | CVAR_INIT, "", Bool);
axCVar s_slowAttenuate("s_slowAttenuate", "1", SND | CVAR_BOOL, "slowmo sounds attenuate over shorted distance", Bool);
axCVar s_enviroSuitCutoffFreq("s_enviroSuitCutoffFreq", "2000", SND | CVAR_FLOAT, "");
axCVar s_enviroSuitCutoffQ("s_enviroSuitCutoffQ", "2", SND | CVAR_FLOAT, "");
axCVar s_reverbTime("s_reverbTime", "1000", SND | CVAR_FLOAT, "");
axCVar s_reverbFeedback("s_reverbFeedback", "0.333", SND | CVAR_FLOAT, "");
axCVar s_enviroSuitVolumeScale("s_enviroSuitVolumeScale", "0.9", SND | CVAR_FLOAT, "");
axCVar s_skipHelltimeFX("s_skipHelltimeFX", "0", SND | CVAR_BOOL, "", Bool);
axCVar s_useEAXReverb("s_useEAXReverb", "0", SND | CVAR_BOOL | CVAR_ARCHIVE, "use EFX reverb", Bool);
// Load multiplies this by the sample rate and compares it with a count over all channels: 6 at
// 44100 Hz is 264600 values, 6 seconds of mono or 3 of stereo.
axCVar s_decompressionLimit("s_decompressionLimit", "6", SND | CVAR_INTEGER | CVAR_ARCHIVE,
	"specifies maximum uncompressed sample length in seconds");
axCVar s_alReverbGain("s_alReverbGain", "0.5", SND | CVAR_FLOAT | CVAR_ARCHIVE, "reduce reverb strength (0.0 to 1.0)",
	0.0f, 1.0f);
