// Saving and restoring the sound world, refused and forged saves, and its demos.
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/filesystem/File.h"
#include "sound/SoundCache.h"
#include "sound/SoundShader.h"
#include "sound/SoundWorldLocal.h"
#include "tests/sound/system/SoundSystemTest.h"
#include "tests/support/QuietSession.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// Sizes of the records as the file holds them.
constexpr int HEADER_BYTES = 12 + 36 + 4 + 4 + 4 + 4 + 4;
constexpr int PARMS_BYTES = 24;
// Adds up to 100 bytes. The tests read the active flag at offset 0 and the start time at offset 4.
constexpr int CHANNEL_BYTES = 1 + 3 + 4 + 4 + PARMS_BYTES + 4 * 4 + 4 + 4 + 24 + 4 * 4;
// Adds up to 886 bytes, 800 of them for the eight channels. The leading 4 hold the emitter's
// number; the list of shader and sample names that follows the record is not counted here.
constexpr int EMITTER_BYTES = 4 + 12 + 4 + PARMS_BYTES + 4 + 4 + 8 * CHANNEL_BYTES + 4 + 1 + 4 + 4 + 1 + 4 + 4 + 12;
// One byte for slow motion on or off, four for its speed and one for the suit filter.
constexpr int TAIL_BYTES = 6;

class SoundWorldSaveTest : public axSoundSystemTest {
protected:
	// The files go in before StartSound, which loads the declarations that name them. Each tone is
	// 4 * 44100 samples, four seconds, so it outlasts the latest update of these tests at 3000 ms.
	void SetUp() override {
		axSoundSystemTest::SetUp();
		files.AddFile("sound/tone.wav", MakeWaveFile(MakeTone(4 * 44100, 300.0f, 1000.0f)));
		files.AddFile("sound/other.wav", MakeWaveFile(MakeTone(4 * 44100, 500.0f, 1000.0f)));
		files.AddFile("sound/test.sndshd", "tone { sound/tone.wav }\npick { sound/tone.wav sound/other.wav }\n");
		StartSound(true);
		world = NewWorld();
		Update(1000);
	}
	// The worlds go before the base class shuts the sound system down. The session is cleared here
	// too, because a test that throws would leave it pointing at a local that is gone.
	void TearDown() override {
		delete world;
		delete other;
		session = nullptr;
		axSoundSystemTest::TearDown();
	}
	// Also makes the new world the playing one, so a test that calls this again leaves the first
	// world alive but no longer played. The fixture's TearDown deletes what world and other hold.
	axSoundWorldLocal *NewWorld() {
		axSoundWorldLocal *w = static_cast<axSoundWorldLocal *>(soundSystem->AllocSoundWorld(nullptr));
		soundSystem->SetPlayingSoundWorld(w);
		return w;
	}
	std::string Save(axSoundWorldLocal *from) {
		axFile_Memory file("save");
		from->WriteToSaveGame(&file);
		// Copied with its length because the save contains zero bytes, and copied at all because
		// the file goes away on return.
		return std::string(file.GetDataPtr(), static_cast<size_t>(file.Length()));
	}
	void Restore(axSoundWorldLocal *into, const std::string &bytes) {
		axFile_Memory file("save", bytes.data(), static_cast<int>(bytes.size()));
		into->ReadFromSaveGame(&file);
	}
	// A world of one emitter playing "tone" on channel 2 and two free ones.
	axSoundEmitterLocal *Populate() {
		axSoundEmitter *a = world->AllocSoundEmitter();
		axSoundEmitter *b = world->AllocSoundEmitter();
		axSoundEmitter *c = world->AllocSoundEmitter();
		// Freed only after all three are allocated: a freed emitter is handed out again, so an
		// earlier free would give the live one number 1 instead of 2.
		a->FreeSound(true);
		c->FreeSound(true);
		axSoundShaderParms parms = {};
		parms.maxDistance = 40.0f;
		parms.volume = -3.0f;
		b->UpdateEmitter(axVec3(10, 20, 30), 7, &parms);
		b->StartSound(declManager->FindSound("tone"), 2, 0.25f);
		return static_cast<axSoundEmitterLocal *>(b);
	}

	axSoundWorldLocal *world = nullptr;
	axSoundWorldLocal *other = nullptr;
};

// Reads a little-endian word from its highest byte down. The cast to uint8_t stops a byte such as
// 0xFF from being sign-extended over the rest; four of them give -1.
int32_t WordAt(const std::string &bytes, size_t at) {
	uint32_t v = 0;
	for (int i = 3; i >= 0; i--) {
		v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
	}
	return static_cast<int32_t>(v);
}

TEST_F(SoundWorldSaveTest, AllFreeEmittersSaveOnlyTheirMinusOneWords) {
	for (int i = 0; i < 3; i++) {
		world->AllocSoundEmitter();
	}
	// Frees the emitters but keeps their slots, so each one still has a word in the save.
	world->ClearAllSoundEmitters();
	world->SetSlowmo(true);
	// As a float 1.5 is 0x3FC00000, which gives the bytes 3f c0 00 00 in the tail below.
	world->SetSlowmoSpeed(1.5f);
	const std::string bytes = Save(world);
	ASSERT_EQ(bytes.size(), static_cast<size_t>(HEADER_BYTES + 3 * 4 + TAIL_BYTES));
	// The last header word counts the slots, including slot 0, which holds no emitter and is not
	// written: three emitters give 4.
	EXPECT_EQ(WordAt(bytes, HEADER_BYTES - 4), 4);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(WordAt(bytes, HEADER_BYTES + 4 * static_cast<size_t>(i)), -1);
	}
	// Slow motion on, its speed as the target stores it (big-endian), suit off.
	EXPECT_EQ(bytes.substr(bytes.size() - TAIL_BYTES), std::string("\x01\x3f\xc0\x00\x00\x00", 6));
}

TEST_F(SoundWorldSaveTest, ALiveEmitterSavesItsFieldsAndNames) {
	axSoundEmitterLocal *emitter = Populate();
	world->Pause();
	const int pauseTime = world->pauseTime44k;
	const std::string bytes = Save(world);
	// The name list: the channel index, "tone" behind its length, the 14 letters of
	// "sound/tone.wav" behind theirs, and the closing -1, 34 bytes in all.
	const size_t names = 4 + (4 + 4) + (4 + 14) + 4;
	ASSERT_EQ(bytes.size(), HEADER_BYTES + 4 + EMITTER_BYTES + names + 4 + TAIL_BYTES);
	EXPECT_EQ(WordAt(bytes, HEADER_BYTES - 8), pauseTime);
	EXPECT_EQ(WordAt(bytes, HEADER_BYTES), -1);
	EXPECT_EQ(WordAt(bytes, HEADER_BYTES + 4), 2);
	// Skips emitter 1's -1, then emitter 2's number, origin, listener id, parms and two more
	// words.
	const size_t channel0 = HEADER_BYTES + 4 + 4 + 12 + 4 + PARMS_BYTES + 8;
	EXPECT_EQ(bytes[channel0], 1);
	EXPECT_EQ(WordAt(bytes, channel0 + 4), emitter->channels[0].startTime44k);
	const size_t list = HEADER_BYTES + 4 + EMITTER_BYTES;
	EXPECT_EQ(WordAt(bytes, list), 0);
	// The length is passed because the literal contains zeros, at which a plain conversion would
	// end the string.
	EXPECT_EQ(bytes.substr(list + 4, 8), std::string("\x04\0\0\0tone", 8));
	EXPECT_EQ(bytes.substr(list + 12, 18), std::string("\x0e\0\0\0sound/tone.wav", 18));
	// The list's own end at 4 + 8 + 18 = 30 bytes, followed by the -1 of free emitter 3.
	EXPECT_EQ(WordAt(bytes, list + 30), -1);
	EXPECT_EQ(WordAt(bytes, list + 34), -1);
}

TEST_F(SoundWorldSaveTest, RestoringGivesTheWorldBackPausedWithTimesMoved) {
	axSoundEmitterLocal *emitter = Populate();
	world->Pause();
	const int saved = world->pauseTime44k;
	// Puts the sound 10001 samples into its playback at the pause, a number that is not a multiple
	// of 8, so that the rounding of the restored position shows.
	emitter->channels[0].startTime44k = saved - 10001;
	emitter->channels[0].fade.fadeStart44kHz = saved - 50;
	emitter->channels[0].fade.fadeEnd44kHz = saved + 50;
	world->SetEnviroSuit(true);
	const std::string bytes = Save(world);
	// Moves the sound clock on, so that the restore has a real difference to add to the saved
	// times.
	Update(2000);
	Update(3000);
	const int now = soundSystemLocal.CurrentSoundTime();
	ASSERT_NE(now, saved);

	other = NewWorld();
	Restore(other, bytes);
	EXPECT_TRUE(other->IsPaused());
	EXPECT_EQ(other->pauseTime44k, now);
	ASSERT_EQ(other->emitters.Num(), 4);
	EXPECT_EQ(other->emitters[1]->freeState, EMITTER_FREE);
	axSoundEmitterLocal *back = other->emitters[2];
	EXPECT_EQ(back->freeState, EMITTER_ALIVE);
	EXPECT_EQ(back->origin, axVec3(10, 20, 30));
	EXPECT_EQ(back->listenerId, 7);
	const axSoundChannel &channel = back->channels[0];
	EXPECT_TRUE(channel.active);
	EXPECT_TRUE(channel.restart);
	// The 10001 samples already played, rounded up to the next multiple of 8.
	EXPECT_EQ(channel.streamPosition, 10008);
	EXPECT_EQ(channel.startTime44k, saved - 10001 + (now - saved));
	EXPECT_EQ(channel.fade.fadeStart44kHz, saved - 50 + (now - saved));
	EXPECT_EQ(channel.shader, declManager->FindSound("tone"));
	ASSERT_NE(channel.startSample, nullptr);
	EXPECT_EQ(channel.startSample->name, "sound/tone.wav");
	EXPECT_NE(channel.decoder, nullptr);
	EXPECT_EQ(channel.diversity, emitter->channels[0].diversity);
	EXPECT_TRUE(other->suitFilterOn);
	// Saved again, it gives the same emitters.
	EXPECT_EQ(Save(other).substr(HEADER_BYTES, 8), bytes.substr(HEADER_BYTES, 8));
}

// A save of version 16 ends before the tail. The new world has slow motion switched on beforehand,
// so finding it off proves that the restore cleared it.
TEST_F(SoundWorldSaveTest, VersionSixteenSavesLeaveSlowMotionOff) {
	world->SetSlowmo(true);
	world->SetSlowmoSpeed(2.0f);
	std::string bytes = Save(world);
	bytes.resize(bytes.size() - TAIL_BYTES);
	axQuietSession old;
	old.saveGameVersion = 16;
	session = &old;
	other = NewWorld();
	other->SetSlowmo(true);
	Restore(other, bytes);
	EXPECT_FALSE(other->slowMotion);
	EXPECT_EQ(other->slowMotionSpeed, 0.0f);
	// The session points at a local of this test and must be let go before that local ends.
	session = nullptr;
}

// The counterpart of WordAt: writes the lowest byte first, shifting an unsigned copy so that
// negative values such as -1 are stored bit for bit.
void PutWord(std::string &bytes, size_t at, int32_t value) {
	for (int i = 0; i < 4; i++) {
		bytes[at + static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
	}
}

TEST_F(SoundWorldSaveTest, DamagedAndForgedSavesAreRefused) {
	Populate();
	const std::string bytes = Save(world);
	const size_t list = HEADER_BYTES + 4 + EMITTER_BYTES;
	std::vector<std::string> cases;
	// Cuts in turn nothing but the empty file, the header, the first emitter words, the emitter
	// record, both names and the last byte of the tail.
	for (size_t cut : { size_t(0), size_t(10), size_t(HEADER_BYTES - 1), size_t(HEADER_BYTES + 2),
			size_t(HEADER_BYTES + 100), list + 6, list + 20, bytes.size() - 1 }) {
		cases.push_back(bytes.substr(0, cut));
	}
	// Zero leaves no room for slot 0, and 400 is a modest count that still asks for more emitters
	// than the file holds.
	for (int32_t count : { 0, -5, 1 << 30, 400 }) {
		std::string forged = bytes;
		PutWord(forged, HEADER_BYTES - 4, count);
		cases.push_back(forged);
	}
	std::string mismatch = bytes;
	// The second emitter's record must carry its own number, 2.
	PutWord(mismatch, HEADER_BYTES + 4, 3);
	cases.push_back(mismatch);
	std::string channel = bytes;
	// Only channel indexes 0 to 7 exist.
	PutWord(channel, list, 9);
	cases.push_back(channel);
	// A length of 2000 is plausible by itself but runs past the end of this save, which is 1002
	// bytes long.
	for (int32_t length : { -1, 1 << 30, 2000 }) {
		std::string name = bytes;
		PutWord(name, list + 4, length);
		cases.push_back(name);
	}
	// One world takes every refused save, so the good restore at the end also shows that a refusal
	// leaves it usable.
	other = NewWorld();
	for (size_t i = 0; i < cases.size(); i++) {
		EXPECT_THROW(Restore(other, cases[i]), axException) << "case " << i;
	}
	// The intact save still restores.
	Restore(other, bytes);
	EXPECT_EQ(other->emitters.Num(), 4);
}

// Times from a save and lengths from a demo are whatever the file says:
// they move round the 32-bit clock and never overflow (the sanitiser run
// fails on an overflow or a NaN conversion).
TEST_F(SoundWorldSaveTest, ForgedTimesAndLengthsStayDefined) {
	Populate();
	std::string bytes = Save(world);
	const size_t channel0 = HEADER_BYTES + 4 + 4 + 12 + 4 + PARMS_BYTES + 8;
	// Saved time minus start time is 9 once it wraps round 32 bits: INT32_MIN - INT32_MAX is 1,
	// plus 5 and 3. Rounded up to a multiple of 8 that gives the position 16 expected below.
	PutWord(bytes, HEADER_BYTES - 8, INT32_MIN + 5);
	PutWord(bytes, channel0 + 4, INT32_MAX - 3);
	other = NewWorld();
	Restore(other, bytes);
	const int now = soundSystemLocal.CurrentSoundTime();
	const axSoundChannel &channel = other->emitters[2]->channels[0];
	EXPECT_EQ(channel.streamPosition, 16);
	// Compared as unsigned, since the same sum in signed integers would overflow here in the test.
	EXPECT_EQ(static_cast<uint32_t>(channel.startTime44k),
		static_cast<uint32_t>(INT32_MAX - 3) + static_cast<uint32_t>(now) - static_cast<uint32_t>(INT32_MIN + 5));

	axSoundEmitter *emitter = other->AllocSoundEmitter();
	// With NaN as its diversity the choice between two samples must still land on a valid one,
	// here the first.
	emitter->StartSound(declManager->FindSound("pick"), 1, std::nanf(""));
	const axSoundChannel &picked = static_cast<axSoundEmitterLocal *>(emitter)->channels[0];
	ASSERT_TRUE(picked.active);
	EXPECT_EQ(picked.startSample->name, "sound/tone.wav");
	// The last length is finite and positive, yet 3e6 seconds is 3e9 ms, already beyond a 32-bit
	// integer.
	for (float over : { std::nanf(""), 1e30f, -1e30f, 3e6f }) {
		emitter->FadeSound(1, -10.0f, over);
		other->FadeSoundClasses(0, -10.0f, over);
	}
	other->UnPause();
	Update(2000);
}

// Damaged saves either restore or raise the world's error: never more.
TEST_F(SoundWorldSaveTest, MutatedSavesAreReadSafely) {
	Populate();
	world->AllocSoundEmitter()->StartSound(declManager->FindSound("pick"), 1, 0.5f);
	const std::string bytes = Save(world);
	other = NewWorld();
	// A fixed seed makes a failing round come out the same on each run.
	std::mt19937 random(30);
	for (int round = 0; round < 1500; round++) {
		std::string mutated = bytes;
		const int changes = 1 + static_cast<int>(random() % 4);
		for (int c = 0; c < changes; c++) {
			const size_t at = random() % mutated.size();
			// About a third of the changes are forced to 0xFF, which turns counts and lengths
			// negative or huge far more often than random bytes would.
			mutated[at] = static_cast<char>(random() % 3 == 0 ? 0xFF : random());
		}
		if (random() % 4 == 0) {
			mutated.resize(random() % mutated.size());
		}
		// Only axException is accepted; an exception of another type fails the test. The world is
		// not renewed between rounds, so each restore starts from what the last one left.
		try {
			Restore(other, mutated);
		} catch (const axException &) {
		}
	}
}

// ---- demos

class DemoReader {
public:
	// EXPECT because a constructor cannot use the ASSERT macros; a failed open is reported but
	// does not end the test.
	explicit DemoReader(const char *name) { EXPECT_TRUE(demo.OpenForReading(name)); }
	// Feeds every sound record to the world.
	void Play(axSoundWorldLocal *world) {
		int kind = 0;
		// ReadInt returns the bytes it read, so a short read ends the loop at the end of the file.
		// ProcessDemoCommand has to consume its whole record for the next kind to be read in step.
		while (demo.ReadInt(kind) == 4 && kind == DEMO_RECORD_SOUND) {
			world->ProcessDemoCommand(&demo);
		}
	}
	axDemoFile demo;
};

TEST_F(SoundWorldSaveTest, ARecordedDemoReplaysToTheSameState) {
	Populate();
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForWriting("demos/sound.demo"));
	world->StartWritingDemo(&demo);
	world->PlaceListener(axVec3(1, 2, 3), axMat3(), 5, 1100, "");
	axSoundEmitter *fresh = world->AllocSoundEmitter();
	fresh->StartSound(declManager->FindSound("pick"), 3, 0.75f, 0);
	fresh->FadeSound(3, -10.0f, 0.5f);
	axSoundShaderParms parms = {};
	parms.volume = -6.0f;
	fresh->ModifySound(3, &parms);
	// This sound began before the recording, so the replay can match only if StartWritingDemo also
	// stores the state found at that time.
	world->EmitterForIndex(2)->StopSound(2);
	world->StopWritingDemo();
	demo.Close();

	other = NewWorld();
	DemoReader reader("demos/sound.demo");
	reader.Play(other);
	ASSERT_EQ(other->emitters.Num(), world->emitters.Num());
	EXPECT_FALSE(other->IsPaused());
	// Starts at 1 because slot 0 holds no emitter.
	for (int e = 1; e < world->emitters.Num(); e++) {
		const axSoundEmitterLocal *want = world->emitters[e];
		const axSoundEmitterLocal *got = other->emitters[e];
		EXPECT_EQ(got->freeState, want->freeState) << e;
		for (int k = 0; k < SOUND_MAX_CHANNELS; k++) {
			EXPECT_EQ(got->channels[k].active, want->channels[k].active) << e << " " << k;
			EXPECT_EQ(got->channels[k].startSample, want->channels[k].startSample) << e << " " << k;
			EXPECT_EQ(got->channels[k].fade.fadeEndVolume, want->channels[k].fade.fadeEndVolume) << e << " " << k;
			EXPECT_EQ(got->channels[k].parms.volume, want->channels[k].parms.volume) << e << " " << k;
		}
	}
	EXPECT_EQ(other->listenerId, 5);
}

// Only a free that frees is recorded: one asked of an emitter that is free
// or already finishing does nothing, live or in the replay.
TEST_F(SoundWorldSaveTest, AFreeThatDoesNothingIsNotRecorded) {
	Populate();
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForWriting("demos/free.demo"));
	world->StartWritingDemo(&demo);
	// Emitter 1 is already free, so nothing is recorded. Of the two frees of emitter 2 the first
	// starts its finishing and is recorded; the second finds it finishing and is not.
	world->EmitterForIndex(1)->FreeSound(true);
	world->EmitterForIndex(2)->FreeSound(false);
	world->EmitterForIndex(2)->FreeSound(true);
	world->StopWritingDemo();
	demo.Close();

	other = NewWorld();
	DemoReader reader("demos/free.demo");
	int kind = 0;
	// The first record holds the state written by StartWritingDemo and goes to the world; those
	// after it are read by hand.
	ASSERT_EQ(reader.demo.ReadInt(kind), 4);
	other->ProcessDemoCommand(&reader.demo);
	std::vector<std::pair<int, int>> frees;
	int code = 0;
	while (reader.demo.ReadInt(kind) == 4 && kind == DEMO_RECORD_SOUND && reader.demo.ReadInt(code) == 4) {
		ASSERT_EQ(code, SCMD_FREE);
		int index = 0;
		int immediate = 0;
		reader.demo.ReadInt(index);
		reader.demo.ReadInt(immediate);
		frees.emplace_back(index, immediate);
	}
	EXPECT_EQ(frees, (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST_F(SoundWorldSaveTest, DemoEmitterNumbersAreChecked) {
	axDemoFile demo;
	ASSERT_TRUE(demo.OpenForWriting("demos/bad.demo"));
	// Emitter 0: skipped. Then allocations at the count and past it.
	demo.WriteInt(DEMO_RECORD_SOUND);
	// A stop for emitter 0 on channel 1. Though skipped, both words must be read, or the next
	// record would be out of step.
	demo.WriteInt(SCMD_STOP);
	demo.WriteInt(0);
	demo.WriteInt(1);
	demo.WriteInt(DEMO_RECORD_SOUND);
	demo.WriteInt(SCMD_ALLOC_EMITTER);
	demo.WriteInt(1);
	demo.WriteInt(DEMO_RECORD_SOUND);
	demo.WriteInt(SCMD_ALLOC_EMITTER);
	demo.WriteInt(3);
	demo.Close();
	other = NewWorld();
	// Leaves two slots, 0 and 1. The allocation of number 1 therefore fits the existing slot and
	// keeps the count, while number 3 would leave a gap at 2 and is refused.
	other->AllocSoundEmitter()->FreeSound(true);
	const int count = other->emitters.Num();
	DemoReader reader("demos/bad.demo");
	int kind = 0;
	for (int i = 0; i < 2; i++) {
		ASSERT_EQ(reader.demo.ReadInt(kind), 4);
		other->ProcessDemoCommand(&reader.demo);
	}
	EXPECT_EQ(other->emitters.Num(), count);
	ASSERT_EQ(reader.demo.ReadInt(kind), 4);
	EXPECT_THROW(other->ProcessDemoCommand(&reader.demo), axException);
	EXPECT_NE(common->errors.back().find("bad emitter number"), std::string::npos);
}

}  // namespace
