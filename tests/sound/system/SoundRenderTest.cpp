// Sounds rendered on the loopback device: gains, private sounds, loops and direct sounds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "sound/SoundShader.h"
#include "tests/sound/system/SoundSystemTest.h"
#include "tests/support/CorridorWorld.h"
#include "tests/support/WaveFileWriter.h"

namespace {

// Plays sounds on the loopback device and compares the 16-bit output with that of a reference
// sound, scaled by the gain a setting should give. Render does the work for most tests: it makes a
// fresh world, places the listener, applies the case's changes, lets two blocks pass, starts the
// sound and collects the next BLOCKS blocks. ExpectScaled and ExpectSilent then judge the values.
// The last test runs its own world instead, since it has to move the game time apart from the
// sound clock.
constexpr int TONE_FRAMES = 3 * MIXBUFFER_SAMPLES;
// One block more than the tone lasts, so the comparison also covers its end and the silence after
// it.
constexpr int BLOCKS = 4;
constexpr int LISTENER = 1;
constexpr int OTHER = 2;

// Each looping shader has a partner ending in "ref" whose file spells the repeats out, so a loop
// can be compared value by value with a sound that does not loop.
const char *const shaders =
	"tone { sound/tone.wav mindistance 5 maxdistance 20 }\n"
	"quiet { sound/tone.wav mindistance 5 maxdistance 20 volume -6 }\n"
	"private { sound/tone.wav mindistance 5 maxdistance 20 private }\n"
	"antiprivate { sound/tone.wav mindistance 5 maxdistance 20 antiPrivate }\n"
	"leadloop { leadin sound/a.wav sound/b.wav looping mindistance 5 maxdistance 20 }\n"
	"leadloopref { sound/abbb.wav mindistance 5 maxdistance 20 }\n"
	"loop { sound/b.wav looping mindistance 5 maxdistance 20 }\n"
	"loopref { sound/bbbb.wav mindistance 5 maxdistance 20 }\n";

// One sound played straight ahead of the listener on the loopback device.
struct renderCase_t {
	const char *shader = "tone";
	float x = 100.0f;
	// Not the listener's own id, so by default the sound is someone else's; the private and
	// anti-private cases turn on this.
	int emitterId = OTHER;
	// Called once the listener is placed and two blocks before the sound starts, so a changed
	// volume or fade is in force from the first value compared.
	std::function<void(axSoundWorld *)> before;
	axRenderWorld *renderWorld = nullptr;
	float listenerX = 0.0f;
};

class SoundRenderTest : public axSoundSystemTest {
protected:
	void SetUp() override {
		axSoundSystemTest::SetUp();
		files.AddFile("sound/test.sndshd", shaders);
		files.AddFile("sound/tone.wav", MakeWaveFile(MakeTone(TONE_FRAMES, 440.0f, 8000.0f)));
		const std::vector<int16_t> a = MakeTone(5000, 500.0f, 6000.0f);
		const std::vector<int16_t> b = MakeTone(3000, 700.0f, 6000.0f);
		std::vector<int16_t> abbb = a, bbbb;
		// Twelve repeats of 3000 frames are 36000, more than the roughly 32800 that four updates
		// of 186 ms take, so the spelled-out files do not run out during a comparison.
		for (int i = 0; i < 12; i++) {
			abbb.insert(abbb.end(), b.begin(), b.end());
			bbbb.insert(bbbb.end(), b.begin(), b.end());
		}
		files.AddFile("sound/a.wav", MakeWaveFile(a));
		files.AddFile("sound/b.wav", MakeWaveFile(b));
		files.AddFile("sound/abbb.wav", MakeWaveFile(abbb));
		files.AddFile("sound/bbbb.wav", MakeWaveFile(bbbb));
		StartSound(true);
	}

	// The blocks rendered after the sound started.
	std::vector<int16_t> Render(const renderCase_t &c) {
		// A new world for each case keeps fades and emitters of the case before out of the result.
		axSoundWorld *world = soundSystem->AllocSoundWorld(c.renderWorld);
		soundSystem->SetPlayingSoundWorld(world);
		int msec = 1000;
		Update(msec);
		world->PlaceListener(axVec3(c.listenerX, 0, 0), axMat3(), LISTENER, msec, "");
		if (c.before) {
			c.before(world);
		}
		for (int i = 0; i < 2; i++) {
			// 186 ms are about 8203 samples at 44100 Hz, slightly over a block of 8192, so each
			// update moves the clock on by at least a whole block.
			msec += 186;
			Update(msec);
		}
		emitter = static_cast<axSoundEmitterLocal *>(world->AllocSoundEmitter());
		const axSoundShaderParms parms = {};
		// Position and emitter id are set before the sound starts, so its first block already has
		// the right distance and owner.
		emitter->UpdateEmitter(axVec3(c.x, 0, 0), c.emitterId, &parms);
		emitter->StartSound(declManager->FindSound(c.shader), 1);
		std::vector<int16_t> out;
		for (int i = 0; i < BLOCKS; i++) {
			msec += 186;
			const std::vector<int16_t> block = Update(msec);
			out.insert(out.end(), block.begin(), block.end());
		}
		// Copied while the world still exists. The tests read distance and source after Render
		// returns and must not go through emitter then.
		distance = emitter->location.distance;
		source = emitter->channels[0].source;
		// The system has to let go of the world before it is deleted, or its next update would
		// work on a dead one.
		soundSystem->SetPlayingSoundWorld(nullptr);
		delete world;
		return out;
	}

	// Every value within one step of the reference scaled by the factor.
	static void ExpectScaled(const std::vector<int16_t> &out, const std::vector<int16_t> &reference, float factor,
		const char *what) {
		// Sizes have to agree before the loop, which uses one index for both vectors.
		ASSERT_EQ(out.size(), reference.size());
		int worst = 0, loud = 0;
		for (size_t i = 0; i < out.size(); i++) {
			const int expected = static_cast<int>(std::lround(reference[i] * factor));
			// The widest miss over all values is kept, so a failure reports once and not for each
			// value. One step is allowed for the mixer's rounding.
			worst = std::max(worst, std::abs(out[i] - expected));
			loud = std::max(loud, std::abs(static_cast<int>(reference[i])));
		}
		const int outPeak = Peak(out);
		EXPECT_LE(worst, 1) << what << ": peaks " << outPeak << " of " << loud << " for " << factor;
		// A silent reference would match silent output at any factor; this makes sure there was
		// something to compare.
		EXPECT_GT(loud, 1000) << what;
	}
	static int Peak(const std::vector<int16_t> &out) {
		int peak = 0;
		for (int16_t v : out) {
			// Widened to int before abs, as the magnitude of -32768 does not fit in 16 bits.
			peak = std::max(peak, std::abs(static_cast<int>(v)));
		}
		return peak;
	}
	static void ExpectSilent(const std::vector<int16_t> &out, const char *what) {
		for (size_t i = 0; i < out.size(); i++) {
			ASSERT_EQ(out[i], 0) << what << " at " << i;
		}
	}

	axSoundEmitterLocal *emitter = nullptr;
	float distance = 0.0f;
	uint32_t source = 0;
};

TEST_F(SoundRenderTest, TheToneComesOutScaledByTheGainOfEachSetting) {
	const std::vector<int16_t> first = Render(renderCase_t());
	// The second rendering is the reference for all cases below; the comparison with the first
	// shows that rendering repeats itself, without which the others would mean nothing.
	const std::vector<int16_t> reference = Render(renderCase_t());
	ExpectScaled(first, reference, 1.0f, "the same sound twice");
	const float half = soundSystemLocal.DbToScale(-6.0f);

	// The reference plays at the default 1 dB, a factor of about 1.122, so -6 dB comes out at 0.5
	// / 1.122, about 0.445 of it and not one half.
	renderCase_t quiet;
	quiet.shader = "quiet";
	// A shader's volume defaults to 1 dB.
	ExpectScaled(Render(quiet), reference, half / soundSystemLocal.DbToScale(1.0f), "shader volume");

	renderCase_t master;
	master.before = [](axSoundWorld *) { s_volume.SetFloat(-6.0f); };
	ExpectScaled(Render(master), reference, half, "s_volume_dB");
	s_volume.SetFloat(0.0f);

	renderCase_t classFade;
	// A fade of no length is over at once, so the sound is heard at its end level throughout.
	classFade.before = [](axSoundWorld *world) { world->FadeSoundClasses(0, -6.0f, 0.0f); };
	ExpectScaled(Render(classFade), reference, half, "ended class fade");

	renderCase_t inside;
	inside.x = 50.0f;
	ExpectScaled(Render(inside), reference, 1.0f, "inside the minimum distance");

	for (bool quadratic : { true, false }) {
		s_quadraticFalloff.SetBool(quadratic);
		renderCase_t halfway;
		// 12.5 lies midway between the distances 5 and 20, so f is 7.5 / -15 + 1 = 0.5: half the
		// level with linear falloff, a quarter with quadratic.
		halfway.x = 12.5f / SOUND_METRES_PER_UNIT;
		const std::vector<int16_t> out = Render(halfway);
		// Worked out from the distance the emitter measured, not from 12.5, so that rounding in
		// the conversion to units does not count as an error of the gain.
		float f = (distance - 5.0f) / (5.0f - 20.0f) + 1.0f;
		EXPECT_NEAR(f, 0.5f, 0.005f);
		ExpectScaled(out, reference, quadratic ? f * f : f, quadratic ? "halfway, quadratic" : "halfway, linear");
	}
	s_quadraticFalloff.SetBool(true);

	renderCase_t atMaximum;
	// One unit past the maximum, so rounding cannot bring it back inside.
	atMaximum.x = 20.0f / SOUND_METRES_PER_UNIT + 1.0f;
	ExpectSilent(Render(atMaximum), "at the maximum distance");

	renderCase_t antiPrivateOther;
	antiPrivateOther.shader = "antiprivate";
	ExpectScaled(Render(antiPrivateOther), reference, 1.0f, "anti-private, someone else's");
}

TEST_F(SoundRenderTest, PrivateSoundsReachOnlyTheirListener) {
	renderCase_t own;
	own.emitterId = LISTENER;
	// This reference is played by the listener's own emitter, so it differs from the private case
	// in nothing but the shader.
	const std::vector<int16_t> reference = Render(own);

	renderCase_t privateOwn = own;
	privateOwn.shader = "private";
	ExpectScaled(Render(privateOwn), reference, 1.0f, "private, own");

	renderCase_t privateOther;
	privateOther.shader = "private";
	ExpectSilent(Render(privateOther), "private, someone else's");

	renderCase_t antiPrivateOwn = own;
	antiPrivateOwn.shader = "antiprivate";
	ExpectSilent(Render(antiPrivateOwn), "anti-private, own");
}

TEST_F(SoundRenderTest, AListenerOutsideEveryAreaHearsNothing) {
	axCorridorWorld world(2);
	renderCase_t outside;
	outside.renderWorld = &world;
	outside.listenerX = -50.0f;
	// Only 40 units from the listener, nearer than the 50 at which the tone is heard at full level
	// above, so distance cannot be what silences it.
	outside.x = -10.0f;
	ExpectSilent(Render(outside), "listener outside");
}

TEST_F(SoundRenderTest, ALoopWithALeadinPlaysItThenItsEntryAgainAndAgain) {
	renderCase_t reference;
	reference.shader = "leadloopref";
	const std::vector<int16_t> expected = Render(reference);
	renderCase_t loop;
	loop.shader = "leadloop";
	ExpectScaled(Render(loop), expected, 1.0f, "leadin then entries");
	// Starts as AL_TRUE, so a query that fails to write the value cannot pass the check. The flag
	// has to be off because the source must not repeat the leadin: the entry is supplied anew each
	// time.
	ALint looping = AL_TRUE;
	alGetSourcei(source, AL_LOOPING, &looping);
	EXPECT_EQ(looping, AL_FALSE);
}

TEST_F(SoundRenderTest, ALoopWithoutLeadinLoopsInItsBuffer) {
	renderCase_t reference;
	reference.shader = "loopref";
	const std::vector<int16_t> expected = Render(reference);
	// The entry's 3000 frames are shorter than a block, so several repeats fall within each one,
	// and a gap or a lost value at a join would shift everything after it.
	renderCase_t loop;
	loop.shader = "loop";
	const std::vector<int16_t> out = Render(loop);
	ExpectScaled(out, expected, 1.0f, "entry looped by OpenAL");
}

}  // namespace

// The announcer's way: each sound played straight to the listener is
// heard whole, also when the frame that plays it places the listener well
// past the game time of the frame before (a network client catching up
// with its server): what had played through the jump moves back by it,
// a sound that has not yet begun does not.
TEST_F(SoundRenderTest, DirectSoundsArePlayedWholeThroughJumpsOfTheGameTime) {
	axSoundWorld *world = soundSystem->AllocSoundWorld(nullptr);
	soundSystem->SetPlayingSoundWorld(world);
	// Two clocks: msec drives the mixer, gameMsec the placement of the listener. They advance
	// together in block and apart in the cases below.
	int msec = 1000, gameMsec = 0;
	auto place = [&](int advance) {
		gameMsec += advance;
		world->PlaceListener(axVec3(), axMat3(), LISTENER, gameMsec, "");
	};
	auto block = [&]() {
		msec += 186;
		place(186);
		return Peak(Update(msec));
	};
	block();
	// Each jump with the sound clock standing, with one block mixed before
	// the placement (the mixer's thread runs beside the frames), and with a
	// frame placed between.
	const struct {
		// Each jump other than 0 is longer than the tone, which lasts about 557 ms. Without the
		// correction the sound would be over before it was heard.
		int jump;
		bool mixedFirst;
		bool placedBetween;
	} cases[] = {{0, false, false}, {600, false, false}, {0, false, false}, {2000, false, false}, {1000, false, false},
		{2000, true, false}, {1000, true, false}, {2000, true, true}, {1000, true, true}};
	for (const auto &c : cases) {
		world->PlayShaderDirectly("tone", -1);
		int heard = 0;
		if (c.mixedFirst) {
			msec += 186;
			// Moves only the sound clock. The output is thrown away, so the peak below counts just
			// what is heard after the jump.
			Update(msec);
		}
		if (c.placedBetween) {
			place(16);
		}
		place(c.jump);
		// The tone lasts three blocks; two blocks of silence follow.
		for (int b = 0; b < 5; b++) {
			// Keeps the loudest of five blocks. The silent ones at the end let the tone run out,
			// so it cannot be taken for the next case's sound.
			heard = std::max(heard, block());
		}
		EXPECT_GT(heard, 1000) << "after a jump of " << c.jump << " ms" << (c.mixedFirst ? ", mixed first" : "")
							   << (c.placedBetween ? ", placed between" : "");
	}
	soundSystem->SetPlayingSoundWorld(nullptr);
	delete world;
}
