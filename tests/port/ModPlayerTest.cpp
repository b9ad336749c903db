// The module player: the calls every effect makes, its samples and its mix on both byte orders.
#include "tests/port/PortTest.h"

#include <cmath>

#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Mod.h"
#include "tests/support/ModFileWriter.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

using tick_t = std::vector<std::string>;

std::string Number(int64_t value) {
	return std::to_string(value);
}

// The calls a tick makes, as the test derives them from the notes.
std::string V(int channel, int volume) {
	const int pan = channel == 0 || channel == 3 ? 0x10000 : 0;
	return "AHI_SetVol " + Number(channel) + " " + Number(volume * 1024) + " " + Number(pan) + " 1";
}

std::string Hz(int channel, int hertz) {
	return "AHI_SetFreq " + Number(channel) + " " + Number(hertz) + " 1";
}

// trunc(7093789 / 2p) by integer division.
std::string F(int channel, int period) {
	return Hz(channel, (7093789 / (2 * period)) & 0xFFFF);
}

std::string Sound(int channel, int sound, int offset, int length, int flags) {
	return "AHI_SetSound " + Number(channel) + " " + Number(sound) + " " + Number(offset) + " " + Number(length) + " " +
		Number(flags);
}

// A sample started from an offset: the rest of it now, then silence, then
// its loop when it has one.
tick_t T(int channel, int sound, int offset, int length, int loopStart = -1, int loopLength = 0) {
	tick_t calls = {Sound(channel, sound, offset, length - offset, 1), Sound(channel, 0xFFFF, 0, 0, 0)};
	if (loopStart >= 0) {
		calls.push_back(Sound(channel, sound, loopStart, loopLength, 0));
	}
	return calls;
}

tick_t Join(std::initializer_list<tick_t> parts) {
	tick_t joined;
	for (const tick_t &part : parts) {
		joined.insert(joined.end(), part.begin(), part.end());
	}
	return joined;
}

std::string CallText(const record::call_t &call) {
	std::string text = call.name;
	for (int64_t arg : call.args) {
		text += " " + Number(arg);
	}
	return text;
}

// The voice calls of one player period.
tick_t Tick() {
	record::ClearCalls();
	record::RunPlayerTicks(1);
	tick_t calls;
	for (const record::call_t &call : record::Calls()) {
		if (call.name.compare(0, 7, "AHI_Set") == 0 && call.name != "AHI_SetEffect") {
			calls.push_back(CallText(call));
		}
	}
	return calls;
}

// FNV-1a over the bytes of texts and samples, the same on both byte orders.
struct digest_t {
	uint64_t value = 1469598103934665603ull;
	void Add(uint8_t byte) {
		value = (value ^ byte) * 1099511628211ull;
	}
	void Add(const std::string &text) {
		for (char c : text) {
			Add(static_cast<uint8_t>(c));
		}
		Add(uint8_t('\n'));
	}
	void Add(int16_t sample) {
		Add(static_cast<uint8_t>(sample & 0xFF));
		Add(static_cast<uint8_t>((sample >> 8) & 0xFF));
	}
};

class ModPlayerTest : public axPortTest {
protected:
	std::string Write(const axModSpec &spec, const char *name = "test.mod") {
		const std::string path = prefsDirectory + "/" + name;
		WriteFile(path, MakeModFile(spec));
		return path;
	}
	void Start(const axModSpec &spec) {
		const std::string path = Write(spec);
		const axPortOutput output = Captured([&] { StartAHIEngine(path.c_str()); });
		ASSERT_EQ(output.err, "");
	}
	void TearDown() override {
		if (ahiEngineActive) {
			StopAHIEngine("MODULE");
		}
		axPortTest::TearDown();
	}
};

axModSample Sample(const char *name, std::vector<int8_t> data, int volume, int loopStart, int loopLength,
	int finetune = 0) {
	axModSample sample;
	sample.name = name;
	sample.data = std::move(data);
	sample.volume = volume;
	sample.loopStart = loopStart;
	sample.loopLength = loopLength;
	sample.finetune = finetune;
	return sample;
}

// Every effect of the player, in two patterns; speed 3 from the first row.
axModSpec EveryEffect() {
	axModSpec spec;
	spec.samples = {Sample("square", SquareSample(32, 64), 64, 0, 2048), Sample("saw", SawSample(64, 16), 48, 0, 2),
		Sample("empty", {}, 0, 0, 0), Sample("short loop", SquareSample(16, 32), 40, 256, 1024)};
	spec.songLength = 2;
	spec.orders = {0, 1};
	spec.patterns.assign(2, {});
	auto at = [&](int pattern, int row, int channel, axModNote note) {
		SetModNote(spec.patterns[pattern], row, channel, note);
	};
	at(0, 0, 0, {1, 428, 0xF, 0x03});
	at(0, 0, 1, {2, 856, 0, 0});
	at(0, 0, 2, {1, 113, 0xC, 0x20});
	at(0, 0, 3, {3, 214, 0, 0});
	at(0, 1, 0, {0, 0, 0x1, 0x04});
	at(0, 1, 1, {0, 0, 0x2, 0x08});
	at(0, 1, 2, {0, 0, 0xA, 0x0F});
	at(0, 2, 0, {1, 428, 0x0, 0x37});
	at(0, 2, 1, {2, 428, 0x3, 0x10});
	at(0, 2, 2, {0, 0, 0x7, 0x44});
	at(0, 2, 3, {4, 214, 0xE, 0x91});
	at(0, 3, 0, {0, 0, 0x4, 0x8F});
	at(0, 3, 1, {0, 0, 0x5, 0x20});
	at(0, 3, 2, {0, 0, 0x6, 0x01});
	at(0, 3, 3, {4, 320, 0xE, 0xD2});
	at(0, 4, 0, {0, 0, 0x8, 0x80});
	at(0, 4, 1, {2, 428, 0x9, 0x02});
	at(0, 4, 2, {0, 0, 0xE, 0x15});
	at(0, 4, 3, {0, 0, 0xE, 0x23});
	at(0, 5, 0, {0, 0, 0xE, 0xA3});
	at(0, 5, 1, {0, 0, 0xE, 0xBF});
	at(0, 5, 2, {1, 856, 0x9, 0xFF});
	at(0, 5, 3, {0, 0, 0xE, 0x41});
	at(0, 6, 0, {0, 0, 0xE, 0x60});
	at(0, 6, 1, {0, 0, 0xE, 0x72});
	at(0, 6, 2, {0, 0, 0xE, 0x58});
	at(0, 7, 0, {0, 0, 0xE, 0x61});
	at(0, 7, 1, {0, 0, 0xE, 0x85});
	at(0, 7, 2, {1, 428, 0, 0});
	at(0, 8, 0, {0, 0, 0xD, 0x01});
	at(0, 8, 1, {0, 0, 0xE, 0xE1});
	at(0, 8, 2, {0, 0, 0xE, 0xC1});
	at(1, 1, 0, {2, 428, 0xF, 0x00});
	return spec;
}

// The expected calls of every tick of EveryEffect, row by row.
std::vector<tick_t> EveryEffectTicks() {
	std::vector<tick_t> ticks;
	auto add = [&](tick_t calls) { ticks.push_back(std::move(calls)); };
	const tick_t none;
	// Row 0: notes on three channels, speed 3, volume 32; the empty sample plays nothing.
	add(Join({{V(0, 64), F(0, 428)}, T(0, 0, 0, 2048, 0, 2048), {V(1, 48), F(1, 856)}, T(1, 1, 0, 1024),
		{V(2, 32), Hz(2, 31388)}, T(2, 0, 0, 2048, 0, 2048), {V(3, 0), F(3, 214)}}));
	add(none);
	add(none);
	// Row 1: slides up and down (held at 113 and 856) and a volume slide.
	const tick_t row1 = {V(0, 64), F(0, 428), V(1, 48), Hz(1, 4143), V(2, 32), Hz(2, 31388), V(3, 0), F(3, 214)};
	add(row1);
	add({F(0, 424), Hz(1, 4143), V(2, 17)});
	add({F(0, 420), Hz(1, 4143), V(2, 2)});
	// Row 2: arpeggio, tone portamento, tremolo and retrigger; the short loop stays inside its sample.
	add(Join({{V(0, 64), F(0, 428)}, T(0, 0, 0, 2048, 0, 2048), {V(1, 48), Hz(1, 4143)}, {Hz(2, 31388)},
		{V(3, 40), F(3, 214)}, T(3, 3, 0, 512, 256, 256)}));
	add(Join({{F(0, 431), F(1, 840), V(2, 2)}, T(3, 3, 0, 512, 256, 256)}));
	add(Join({{F(0, 435), F(1, 824), V(2, 8)}, T(3, 3, 0, 512, 256, 256)}));
	// Row 3: vibrato, portamento with a slide, vibrato with a slide, a note delayed by two ticks.
	add({V(0, 64), F(0, 428), V(1, 48), F(1, 824), V(2, 2), Hz(2, 31388)});
	add({F(0, 428), F(1, 808), V(1, 50), Hz(2, 31388), V(2, 1)});
	add(Join({{F(0, 512), F(1, 792), V(1, 52), Hz(2, 31388), V(2, 0), F(3, 320), V(3, 40)},
		T(3, 3, 0, 512, 256, 256)}));
	// Row 4: panning (unheard), a sample offset, fine slides.
	add(Join({{V(0, 64), F(0, 428), V(1, 48), F(1, 428)}, T(1, 1, 512, 1024), {V(2, 0), F(2, 108), V(3, 40),
		F(3, 323)}}));
	add(none);
	add(none);
	// Row 5: fine volume slides (held at 64), an offset past the sample, a waveform.
	add({V(0, 64), F(0, 428), V(1, 33), F(1, 428), V(2, 64), Hz(2, 4143), V(3, 40), F(3, 323)});
	add(none);
	add(none);
	// Rows 6 and 7 twice: a pattern loop; the finetune set on row 6 changes row 7's note.
	const tick_t row6 = {V(0, 64), F(0, 428), V(1, 33), F(1, 428), V(2, 64), Hz(2, 4143), V(3, 40), F(3, 323)};
	const tick_t row7 =
		Join({{V(0, 64), F(0, 428), V(1, 33), F(1, 428), V(2, 64), F(2, 453)}, T(2, 0, 0, 2048, 0, 2048),
			{V(3, 40), F(3, 323)}});
	const tick_t row6Again = {V(0, 64), F(0, 428), V(1, 33), F(1, 428), V(2, 64), F(2, 453), V(3, 40), F(3, 323)};
	for (const tick_t &row : {row6, row7, row6Again, row7}) {
		add(row);
		add(none);
		add(none);
	}
	// Row 8: a break to the next pattern's row 1, a pattern delay of one row, a note cut.
	add({V(0, 64), F(0, 428), V(1, 33), F(1, 428), V(2, 64), F(2, 453), V(3, 40), F(3, 323)});
	add({V(2, 0)});
	add(none);
	add(none);
	add({V(2, 0)});
	add(none);
	// Pattern 1, row 1: speed 0, every tick a row.
	add(Join({{V(0, 48), F(0, 428)}, T(0, 1, 0, 1024), {V(1, 33), F(1, 428), V(2, 0), F(2, 453), V(3, 40),
		F(3, 323)}}));
	for (int row = 2; row < 64; row++) {
		add({V(0, 48), F(0, 428), V(1, 33), F(1, 428), V(2, 0), F(2, 453), V(3, 40), F(3, 323)});
	}
	return ticks;
}

TEST_F(ModPlayerTest, EveryEffectPlaysTheCallsItsNotesMake) {
	Start(EveryEffect());
	const std::vector<tick_t> expected = EveryEffectTicks();
	for (size_t tick = 0; tick < expected.size(); tick++) {
		ASSERT_EQ(Tick(), expected[tick]) << "tick " << tick;
		if (tick + 1 < expected.size()) {
			ASSERT_EQ(engineModule.playing.load(), 1) << "tick " << tick;
		}
	}
	EXPECT_EQ(engineModule.playing.load(), 0);
	// The song's end came to the task that allocated the audio.
	EXPECT_EQ(aos::IExec->SetSignal(0, 0) & END_OF_SONG_SIGNAL, END_OF_SONG_SIGNAL);
	EXPECT_EQ(Tick(), tick_t());
}

TEST_F(ModPlayerTest, TheEngineAllocatesLoadsAndReleasesTheSamplesOfLengthOnly) {
	Start(EveryEffect());
	const record::call_t allocation = record::CallsNamed("AHI_AllocAudio")[0];
	EXPECT_EQ(RecordedTag(allocation, aos::AHI_TAG_AUDIO_MODE), 0u);
	EXPECT_EQ(RecordedTag(allocation, aos::AHI_TAG_MIX_FREQUENCY), 44100u);
	EXPECT_EQ(RecordedTag(allocation, aos::AHI_TAG_CHANNELS), 4u);
	EXPECT_EQ(RecordedTag(allocation, aos::AHI_TAG_SOUNDS), 31u);
	EXPECT_EQ(RecordedTag(allocation, aos::AHI_TAG_PLAYER_FUNCTION), reinterpret_cast<uintptr_t>(&playerHook));
	for (uint32_t tag : {aos::AHI_TAG_PLAYER_FREQUENCY, aos::AHI_TAG_MIN_PLAYER_FREQUENCY,
			 aos::AHI_TAG_MAX_PLAYER_FREQUENCY}) {
		EXPECT_EQ(RecordedTag(allocation, tag), 0x320000u);
	}
	EXPECT_EQ(ArgsOf("AHI_LoadSound"), (std::vector<std::vector<int64_t>>{{0, 0, 0, 2048}, {1, 0, 0, 1024}, {3, 0, 0, 512}}));
	EXPECT_EQ(ahiMixFrequency, 44100u);
	EXPECT_EQ(engineModule.playing.load(), 1);
	record::ClearCalls();
	EXPECT_EQ(Captured([] { EXPECT_EQ(StopAHIEngine("MODULE"), 0); }).out, "");
	EXPECT_EQ(ArgsOf("AHI_UnloadSound"), (std::vector<std::vector<int64_t>>{{0}, {1}, {3}}));
	EXPECT_EQ(RecordedTag(record::CallsNamed("AHI_ControlAudio")[0], aos::AHI_TAG_PLAY), 0u);
	EXPECT_EQ(ahiEngineActive, 0);
	EXPECT_EQ(engineModule.patterns, nullptr);
	EXPECT_EQ(engineModule.samples[0].data, nullptr);
	EXPECT_EQ(record::OpenCount("ahi.device"), 0);
	EXPECT_EQ(record::OpenCount("audio"), 0);
	EXPECT_EQ(record::OpenCount("memory block"), 0);
	EXPECT_EQ(record::OpenCount("message port"), 0);
}

// One note of a square of 32 bytes a cycle on channel 0, held for a row
// of 31 ticks.
axModSpec Tone() {
	axModSpec spec;
	spec.samples = {Sample("square", SquareSample(32, 64), 64, 0, 2048)};
	spec.patterns.assign(1, {});
	SetModNote(spec.patterns[0], 0, 0, {1, 428, 0xF, 0x1F});
	return spec;
}

TEST_F(ModPlayerTest, TheFirstNoteMixesToItsToneOnTheRightOnly) {
	Start(Tone());
	record::RunPlayerTicks(31);
	const std::vector<int16_t> &mix = record::Mixed();
	ASSERT_EQ(mix.size(), size_t(31 * 882 * 2));
	std::vector<int16_t> right;
	for (size_t i = 0; i < mix.size(); i += 2) {
		EXPECT_EQ(mix[i], 0) << i;
		right.push_back(mix[i + 1]);
	}
	// Rising zero crossings, from the first to the last.
	std::vector<size_t> rises;
	for (size_t i = 1; i < right.size(); i++) {
		if (right[i - 1] < 0 && right[i] >= 0) {
			rises.push_back(i);
		}
	}
	ASSERT_GT(rises.size(), 100u);
	const double tone = (rises.size() - 1) * 44100.0 / (rises.back() - rises.front());
	const double expected = 8287.0 / 32.0;
	EXPECT_NEAR(tone, expected, expected * 0.01);
	// A square of amplitude 100 at full volume, one of four voices.
	EXPECT_EQ(*std::max_element(right.begin(), right.end()), 100 * 256 / 4);
}

TEST_F(ModPlayerTest, CallsAndMixHaveOneDigestOnBothByteOrders) {
	Start(EveryEffect());
	digest_t digest;
	for (int tick = 0; tick < 100; tick++) {
		for (const std::string &call : Tick()) {
			digest.Add(call);
		}
	}
	for (int16_t sample : record::Mixed()) {
		digest.Add(sample);
	}
	EXPECT_EQ(digest.value, 0xd1be707e08a9ac94ull) << std::hex << digest.value;
}

}
