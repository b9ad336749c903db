// The sound system's console commands: listing sounds and decoders,
// reloading, testing a sound and restarting.
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundCache.h"
#include "sound/SoundSystemLocal.h"
#include "sound/WaveFile.h"

namespace {

// Console handlers that inspect and drive the shared soundSystemLocal, tied to their command names
// by SoundCommands_Register. The listing commands only read the cache and the playing world's
// channels, and cope with there being none. Reloading and restarting replace what the channels may
// be playing from, so both mute the sound system first and unmute it at the end. FormatName knows
// just the Ogg tag, so another format, or a null sample, is shown as WAV.
const char *FormatName(const axSoundSample *sample) {
	return sample && sample->formatTag == WAVE_FORMAT_TAG_OGG ? "OGG" : "WAV";
}

// An argument limits the list to names that contain it, and the totals then cover only the sounds
// listed.
void ListSounds_f(const axCmdArgs &args) {
	axSoundCache *cache = soundSystemLocal.soundCache;
	if (!cache) {
		axLib::common->Printf("No sound.\n");
		return;
	}
	const char *filter = args.Argc() > 1 ? args.Argv(1) : nullptr;
	int total = 0, totalSamples = 0, totalMemory = 0;
	for (int i = 0; i < cache->NumSamples(); i++) {
		const axSoundSample *sample = cache->SampleByIndex(i);
		if (!sample || (filter && sample->name.FindText(filter, false) == -1)) {
			continue;
		}
		const char *state = sample->isDefault ? "(DEFAULTED)" : sample->isPurged ? "(PURGED)" : "";
		axLib::common->Printf("%s %dkHz %6dms %5dkB %4s %s%s\n", sample->channels == 2 ? "ST" : "  ",
			static_cast<int>(sample->sampleRate / 1000), sample->Length44k() / 44, sample->dataBytes / 1024,
			FormatName(sample), sample->name.Text(), state);
		total++;
		// A purged sample counts as a sound but adds no samples or memory. Data in an OpenAL
		// buffer is left out of the memory total, which is for system memory.
		if (!sample->isPurged) {
			totalSamples += sample->sampleCount;
			if (!sample->inALBuffer) {
				totalMemory += sample->dataBytes;
			}
		}
	}
	axLib::common->Printf("%8d total sounds\n", total);
	axLib::common->Printf("%8d total samples loaded\n", totalSamples);
	axLib::common->Printf("%8d kB total system memory used\n", totalMemory / 1024);
}

void ListSoundDecoders_f(const axCmdArgs &) {
	axSoundWorldLocal *world = soundSystemLocal.playingWorld;
	int waiting = 0, active = 0;
	if (world) {
		const int now = soundSystemLocal.CurrentSoundTime();
		// Two passes over the same channels print the waiting decoders before the active ones. A
		// decoder waits while it has no sample of its own but its channel has a start sample; one
		// with neither is not counted.
		for (int pass = 0; pass < 2; pass++) {
			for (int e = 0; e < world->emitters.Num(); e++) {
				const axSoundEmitterLocal *emitter = world->emitters[e];
				for (int c = 0; emitter && c < SOUND_MAX_CHANNELS; c++) {
					const axSoundChannel &channel = emitter->channels[c];
					if (!channel.decoder) {
						continue;
					}
					const axSoundSample *sample = channel.decoder->GetSample();
					if (pass == 0 && !sample && channel.startSample) {
						axLib::common->Printf("%3d waiting %s: %s\n", waiting++, FormatName(channel.startSample),
							channel.startSample->name.Text());
					} else if (pass == 1 && sample) {
						const int length = sample->Length44k() * sample->channels;
						const int elapsed = now - channel.startTime44k;
						int percent;
						// Tested first because the branches below divide by the length.
						if (length <= 0) {
							percent = 100;
						} else if (elapsed <= length) {
							percent = elapsed * 100 / length;
						} else {
							// A looping sound shows its place in the current round: 2500 into a
							// length of 1000 leaves 500, or 50%. Others stay at 100% past their
							// end.
							percent = (channel.parms.soundShaderFlags & SSF_LOOPING) ? elapsed % length * 100 / length
																					: 100;
						}
						axLib::common->Printf("%3d decoding %3d%% %s: %s\n", active++, percent, FormatName(sample),
							sample->name.Text());
					}
				}
			}
		}
	}
	axLib::common->Printf("%d decoders\n", waiting + active);
	axLib::common->Printf("%d waiting decoders\n", waiting);
	axLib::common->Printf("%d active decoders\n", active);
	axLib::common->Printf("%d kB decoder memory in %d blocks\n", axSampleDecoder::UsedBlockMemory() / 1024,
		axSampleDecoder::UsedBlockCount());
}

void ReloadSounds_f(const axCmdArgs &args) {
	if (!soundSystemLocal.soundCache) {
		return;
	}
	soundSystemLocal.SetMute(true);
	// One argument, whatever it says, forces the reload; with none or several, force is false.
	soundSystemLocal.soundCache->ReloadSamples(args.Argc() == 2);
	soundSystemLocal.SetMute(false);
	axLib::common->Printf("sound: changed sounds reloaded\n");
}

void TestSound_f(const axCmdArgs &args) {
	// The command's own name is counted, so 2 means exactly one file name.
	if (args.Argc() != 2) {
		axLib::common->Printf("Usage: testSound <file>\n");
		return;
	}
	if (axSoundWorld *world = soundSystemLocal.GetPlayingSoundWorld()) {
		world->PlayShaderDirectly(args.Argv(1), -1);
	}
}

// Offers files under sound/ with these three endings; the null ends the list of endings.
void CompleteSoundFile(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "sound/", false, ".wav", ".ogg", ".mp3", nullptr);
}

void Restart_f(const axCmdArgs &) {
	soundSystemLocal.SetMute(true);
	soundSystemLocal.ShutdownHW();
	soundSystemLocal.InitHW();
	soundSystemLocal.SetMute(false);
}

}  // namespace

void SoundCommands_Register() {
	cmdSystem->AddCommand("listSounds", ListSounds_f, CMD_FL_SOUND, "lists all sounds");
	cmdSystem->AddCommand("listSoundDecoders", ListSoundDecoders_f, CMD_FL_SOUND, "list active sound decoders");
	cmdSystem->AddCommand("reloadSounds", ReloadSounds_f, CMD_FL_SOUND | CMD_FL_CHEAT, "reloads all sounds");
	cmdSystem->AddCommand("testSound", TestSound_f, CMD_FL_SOUND | CMD_FL_CHEAT, "tests a sound", CompleteSoundFile);
	cmdSystem->AddCommand("s_restart", Restart_f, CMD_FL_SOUND, "restarts the sound system");
}
