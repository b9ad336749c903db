// Triggers: multiple, timer, counting, name, hurt, fade and touch triggers.
#include "tests/game/entities/trigger/TriggerTest.h"

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/trigger/Trigger.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "renderer/material/Material.h"
#include "tests/support/NullRenderWorld.h"

namespace {

class TriggerTest : public axWorldEntityTest {};

// A trigger of the class over the unit box at the origin, aimed at the logger.
std::string TriggerAt(const char *classname, const char *name, const std::string &pairs = "") {
	// The extra pairs go in last, already quoted and escaped by the caller. Most callers use them
	// to add an "origin", which shifts the box: at "200 0 0" it spans 168 to 232 in x.
	return MapEntity(std::string("\"classname\" \"") + classname + "\" \"name\" \"" + name +
		"\" \"mins\" \"-32 -32 0\" \"maxs\" \"32 32 64\" \"target\" \"log\" " + pairs);
}

// Parked at z -300, below the trigger volumes, so it touches nothing until a test moves it. Its
// health of 100 is the base for the damage sums in the hurt tests.
const std::string MOVER = MapEntity("\"classname\" \"test_entity\" \"name\" \"box\" \"origin\" \"0 0 -300\" "
									"\"size\" \"16 16 16\" \"health\" \"100\"");

TEST_F(TriggerTest, AMissingCallIsReportedAtSpawnAndTheTriggerStillFires) {
	// "anyTouch" is needed because the box that touches the trigger is not a player.
	StartLevel(TriggerAt("trigger_multiple", "trig", "\"call\" \"nowhere\" \"origin\" \"10 20 30\" \"anyTouch\" \"1\"") + MOVER);
	EXPECT_EQ(Warnings(), std::vector<std::string>{"trigger 'trig' at (10 20 30) calls unknown function 'nowhere'"});
	TouchAt(Find("box"), axVec3(10.0f, 20.0f, 30.0f));
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by box"});
}

TEST_F(TriggerTest, ACallThatIsGoneWhenTheGameIsLoadedIsReported) {
	// The function exists when the level starts, so the trigger spawns without a complaint and the
	// name goes into the save.
	StartLevel(TriggerAt("trigger_multiple", "trig", "\"call\" \"touched\" \"origin\" \"10 20 30\" \"anyTouch\" \"1\"") +
			MOVER,
		"void touched() {}\n");
	const std::string save = Save();
	// The script is swapped between saving and loading, so the name in the save no longer matches
	// a function.
	fs.AddFile("maps/test.script", "void other() {}\n");
	// Empties the recorded output, so the warnings checked below come from the load alone.
	common->Clear();
	ASSERT_TRUE(Load(save));
	// The wording differs from the one at spawn: here the message starts with the class name
	// instead of "trigger".
	EXPECT_EQ(Warnings(), std::vector<std::string>{"axTrigger_Multi 'trig' at (10 20 30) calls unknown function 'touched'"});
	TouchAt(Find("box"), axVec3(10.0f, 20.0f, 30.0f));
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by box"});
}

TEST_F(TriggerTest, EnableAfterDisableGivesTheTriggerContentsEvenToAFlashlightTrigger) {
	StartLevel(TriggerAt("trigger_multiple", "flash", "\"flashlight_trigger\" \"1\""));
	axEntity *flash = Find("flash");
	EXPECT_EQ(flash->GetPhysics()->GetContents(), CONTENTS_FLASHLIGHT_TRIGGER);
	flash->ProcessEvent(&EV_Disable);
	EXPECT_EQ(flash->GetPhysics()->GetContents(), 0);
	flash->ProcessEvent(&EV_Enable);
	// Enabling sets the plain trigger contents and does not bring back the earlier ones, so one
	// switch off and on changes what kind of contents a flashlight trigger has.
	EXPECT_EQ(flash->GetPhysics()->GetContents(), CONTENTS_TRIGGER);
}

TEST_F(TriggerTest, FlashlightTriggersAndDisabledTriggersGetNoTouches) {
	// Both triggers have "anyTouch", so the players-only filter cannot be the reason for the empty
	// log. What keeps the box out is the contents: flashlight contents on one, none on the other.
	StartLevel(TriggerAt("trigger_multiple", "flash", "\"flashlight_trigger\" \"1\" \"anyTouch\" \"1\"") +
		TriggerAt("trigger_multiple", "off", "\"anyTouch\" \"1\" \"origin\" \"200 0 0\"") + MOVER);
	Find("off")->ProcessEvent(&EV_Disable);
	TouchAt(Find("box"), axVec3(0.0f, 0.0f, 0.0f));
	TouchAt(Find("box"), axVec3(200.0f, 0.0f, 0.0f));
	EXPECT_TRUE(Log().empty());
}

TEST_F(TriggerTest, MultiTriggerTimings) {
	StartLevel(TriggerAt("trigger_multiple", "once", "\"wait\" \"-1\" \"noClient\" \"1\"") +
		TriggerAt("trigger_multiple", "delayed", "\"delay\" \"2\" \"random_delay\" \"1\" \"origin\" \"200 0 0\"") +
		TriggerAt("trigger_multiple", "spread", "\"random\" \"0.7\" \"origin\" \"400 0 0\""));
	// "random" 0.7 over the default wait of 0.5: pulled to wait - 1.
	EXPECT_EQ(Warnings(), std::vector<std::string>{"axTrigger_Multi 'spread' at (400 0 0) has random >= wait"});
	// 0.5 - 1 = -0.5, so the corrected spread is negative here.
	EXPECT_FLOAT_EQ(Find<axTrigger_Multi>("spread")->Random(), -0.5f);

	// "wait" -1: fires once, a second activation in the frame is ignored, and it goes.
	axEntity *once = Find("once");
	Activate(once, Find("log"));
	Activate(once, Find("log"));
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by log"});
	game->RunFrame(nullptr);
	// The trigger is removed by the next frame and not within the activation itself, which is why
	// the second activation above still had an entity to reach.
	EXPECT_EQ(Find("once"), nullptr);

	// "delay" 2, "random_delay" 1: fires 2 s after the activation, locked for 1 to 3 s.
	Log().clear();
	const int start = gameLocal.time;
	auto *delayed = Find<axTrigger_Multi>("delayed");
	Activate(delayed, Find("log"));
	// The lock is "delay" plus or minus "random_delay", plus 1 ms: 2 - 1 = 1 s at least and 2 + 1
	// = 3 s at most. The value is random, so only its range can be checked, while the firing
	// itself stays at exactly 2 s.
	EXPECT_GE(delayed->ReadyTime(), start + 1 + 1000);
	EXPECT_LE(delayed->ReadyTime(), start + 1 + 3000);
	// One frame of 16 ms short of the 2000 ms delay, so the firing must not have happened yet.
	RunUntil(start + 1984);
	EXPECT_TRUE(Log().empty()) << testing::PrintToString(Log());
	RunUntil(start + 2000);
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by log"});
	// After the firing it is locked for its wait.
	EXPECT_EQ(delayed->ReadyTime(), gameLocal.time + 500);
}

TEST_F(TriggerTest, MultiTriggerTouchFiltersTriggerFirstAndSelf) {
	// The volumes are 64 units wide and stand 200 apart, so the box is inside one of them at a
	// time and each log entry can be put down to a single trigger.
	StartLevel(TriggerAt("trigger_multiple", "players") +
		TriggerAt("trigger_multiple", "others", "\"noClient\" \"1\" \"origin\" \"200 0 0\"") +
		TriggerAt("trigger_multiple", "first", "\"anyTouch\" \"1\" \"triggerFirst\" \"1\" \"origin\" \"400 0 0\"") +
		TriggerAt("trigger_multiple", "self", "\"anyTouch\" \"1\" \"triggerWithSelf\" \"1\" \"delay\" \"0.1\" \"origin\" \"600 0 0\"") +
		MOVER);
	axEntity *box = Find("box");
	// Only players touch by default; "noClient" lets the others in.
	TouchAt(box, axVec3(0.0f, 0.0f, 0.0f));
	EXPECT_TRUE(Log().empty());
	TouchAt(box, axVec3(200.0f, 0.0f, 0.0f));
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by box"});

	// "triggerFirst": touches wait for one activation, which fires nothing.
	Log().clear();
	TouchAt(box, axVec3(400.0f, 0.0f, 0.0f));
	Activate(Find("first"), box);
	EXPECT_TRUE(Log().empty());
	// The activation used up the flag, so from here on touches count as they do for any other
	// trigger.
	EXPECT_FALSE(Find<axTrigger_Multi>("first")->TriggerFirst());
	TouchAt(box, axVec3(400.0f, 0.0f, 0.0f));
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by box"});

	// "triggerWithSelf", also through the delayed firing.
	Log().clear();
	TouchAt(box, axVec3(600.0f, 0.0f, 0.0f));
	// The delay is 100 ms and 112 is seven frames of 16 ms, the first frame end past it.
	RunUntil(gameLocal.time + 112);
	// "self" is simply the name of this trigger: with "triggerWithSelf" it passes itself on as the
	// activator in place of the box.
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by self"});
}

TEST_F(TriggerTest, TimerDefaultsWarnStartOnActivationAndTickOnTheNextService) {
	StartLevel(TriggerAt("trigger_timer", "timer", "\"origin\" \"1 2 3\""));
	EXPECT_EQ(Warnings(), std::vector<std::string>{"axTrigger_Timer 'timer' at (1 2 3) has random >= wait"});
	auto *timer = Find<axTrigger_Timer>("timer");
	// The default spread is not below the default wait of 1 s, so it is cut to wait - 0.001 =
	// 0.999, which keeps the shortest interval above zero.
	EXPECT_FLOAT_EQ(timer->Random(), 0.999f);
	EXPECT_FALSE(timer->IsRunning());
	Activate(timer, Find("log"));
	EXPECT_TRUE(timer->IsRunning());
	// Activation only queues the first tick. The frame that follows serves it, so the log is still
	// empty here.
	EXPECT_TRUE(Log().empty());
	game->RunFrame(nullptr);
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by timer"});
	// Then a tick every 0.001 to 1.999 s.
	const int first = gameLocal.time;
	// The interval is random, so the loop runs frames until the second tick shows up instead of
	// aiming at a fixed time.
	while (Log().size() < 2) {
		game->RunFrame(nullptr);
	}
	// The longest interval is 1 + 0.999 s. A tick is served by the first frame at or after its due
	// time, which can add up to 16 ms.
	EXPECT_LE(gameLocal.time - first, 1999 + 16);
}

TEST_F(TriggerTest, TimerNamesSwitchItRegardlessOfLetterCase) {
	// The key says "Boss" and the entity is called "boss", so the switch-off works only if the
	// comparison ignores case.
	StartLevel(TriggerAt("trigger_timer", "timer", "\"start_on\" \"1\" \"offName\" \"Boss\" \"wait\" \"5\" \"random\" \"0\"") +
		MapEntity("\"classname\" \"test_entity\" \"name\" \"boss\"") + MapEntity("\"classname\" \"test_entity\" \"name\" \"minion\""));
	auto *timer = Find<axTrigger_Timer>("timer");
	Activate(timer, Find("minion"));
	EXPECT_TRUE(timer->IsRunning());
	// With an off name set, an activation without an activator matches nothing and leaves the
	// timer running, as the minion did.
	Activate(timer, nullptr);
	EXPECT_TRUE(timer->IsRunning());
	Activate(timer, Find("boss"));
	EXPECT_FALSE(timer->IsRunning());
	// Its pending tick went with it.
	RunUntil(6000);
	// The one entry is the tick from "start_on". With "wait" 5 and no spread the next was due at
	// about 5 s, so reaching 6 s without it shows it was cancelled.
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by timer"});
}

TEST_F(TriggerTest, TimerDisableCancelsTheTickAndEnableTwicePostsOne) {
	StartLevel(TriggerAt("trigger_timer", "timer", "\"start_on\" \"1\" \"wait\" \"-1\" \"random\" \"0\" \"delay\" \"0.5\""));
	axEntity *timer = Find("timer");
	// Comes before the first tick, which "delay" puts at 0.5 s. Running to 1 s then shows that
	// disabling removed it from the queue.
	timer->ProcessEvent(&EV_Disable);
	RunUntil(1000);
	EXPECT_TRUE(Log().empty());
	timer->ProcessEvent(&EV_Enable);
	// A second enable must not queue another tick beside the pending one, or the log would hold
	// two entries at the end.
	timer->ProcessEvent(&EV_Enable);
	RunUntil(2000);
	// "wait" -1: a single tick per switch-on.
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by timer"});
}

TEST_F(TriggerTest, ATimerOfNoIntervalTicksOncePerFrame) {
	// "wait" 0 is corrected to "random" -0.001: every interval rounds to 0 ms.
	StartLevel(TriggerAt("trigger_timer", "timer", "\"start_on\" \"1\" \"wait\" \"0\""));
	// The first tick ran with the level's first events.
	EXPECT_EQ(Log().size(), 1u);
	for (int frame = 1; frame <= 3; frame++) {
		game->RunFrame(nullptr);
		// One tick from the level start plus one for each frame run. A tick due at once must wait
		// for the next frame, since serving it in the same one would never end.
		EXPECT_EQ(Log().size(), static_cast<size_t>(frame + 1));
	}
}

TEST_F(TriggerTest, CountingTriggers) {
	// With "count" 3 the trigger fires on the third activation and goes. With "repeat" it starts
	// over, so 7 activations give firings at 3 and 6, with one left towards the next. A count of
	// -1 is never reached, and 0 fires on the first activation.
	const struct {
		const char *keys;
		int activations;
		int firings;
		bool removed;
	} cases[] = {
		{"\"count\" \"3\"", 7, 1, true},
		{"\"count\" \"3\" \"repeat\" \"1\"", 7, 2, false},
		{"\"count\" \"-1\"", 5, 0, false},
		{"\"count\" \"0\"", 1, 1, true},
		{"\"count\" \"1\" \"delay\" \"1\"", 1, 1, true},
	};
	for (const auto &c : cases) {
		StartLevel(TriggerAt("trigger_count", "count", c.keys));
		// The trigger is looked up anew on each pass because firing can remove it. The loop then
		// ends before its full number of activations.
		for (int i = 0; i < c.activations && Find("count"); i++) {
			Activate(Find("count"), Find("log"));
			game->RunFrame(nullptr);
		}
		// Long enough for the 1 s delay of the last row, so its firing and removal are in before
		// the checks.
		RunUntil(gameLocal.time + 1100);
		EXPECT_EQ(Log().size(), static_cast<size_t>(c.firings)) << c.keys;
		EXPECT_EQ(Find("count") == nullptr, c.removed) << c.keys;
		game->MapShutdown();
	}
}

TEST_F(TriggerTest, EntityNameTriggersFireForTheExactNameOnly) {
	// "wait" 0 lets the trigger fire again after a single frame, which the touch further down
	// relies on.
	StartLevel(TriggerAt("trigger_entityname", "named", "\"entityname\" \"box\" \"wait\" \"0\"") +
		TriggerAt("trigger_entityname", "untouchable", "\"entityname\" \"box\" \"noTouch\" \"1\" \"origin\" \"200 0 0\"") +
		MOVER + MapEntity("\"classname\" \"test_entity\" \"name\" \"Box\""));
	// "Box" differs from "box" only in case and is refused, unlike the timer names, which ignore
	// case.
	Activate(Find("named"), Find("Box"));
	EXPECT_TRUE(Log().empty());
	Activate(Find("named"), Find("box"));
	EXPECT_EQ(Log(), std::vector<std::string>{"activated by box"});
	game->RunFrame(nullptr);
	TouchAt(Find("box"), axVec3(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(Log().size(), 2u);
	// "noTouch": the volume is out of the touch scan, activations still count.
	TouchAt(Find("box"), axVec3(200.0f, 0.0f, 0.0f));
	EXPECT_EQ(Log().size(), 2u);
	Activate(Find("untouchable"), Find("box"));
	EXPECT_EQ(Log().size(), 3u);

	game->MapShutdown();
	// Drops what the first level printed, so the error list below holds just the one from the
	// failed spawn.
	common->Clear();
	// A missing "entityname" is an error and not a warning: it stops the level start with an
	// exception.
	EXPECT_THROW(StartLevel(TriggerAt("trigger_entityname", "nameless", "\"origin\" \"5 6 7\"")), axException);
	EXPECT_EQ(common->errors,
		std::vector<std::string>{"axTrigger_EntityName 'nameless' at (5 6 7) doesn't have 'entityname' key specified"});
}

TEST_F(TriggerTest, HurtTriggerHitsOnceADelayWhateverTheTouches) {
	StartLevel(TriggerAt("trigger_hurt", "plate", "\"def_damage\" \"damage_hurt_plate\" \"delay\" \"0.5\"") + MOVER);
	axEntity *box = Find("box");
	// The box must be open to damage, or its health would say nothing about how often the trigger
	// hits.
	box->flags.takedamage = true;
	box->SetOrigin(axVec3(0.0f, 0.0f, 0.0f));
	const int start = gameLocal.time;
	// Touched every frame for 2 s: four hits of 10.
	while (gameLocal.time < start + 2000) {
		box->TouchTriggers();
		game->RunFrame(nullptr);
	}
	// 2 s at one hit per 0.5 s makes four hits, and 100 - 4 * 10 = 60. The touches in the frames
	// between cost nothing.
	EXPECT_EQ(box->health, 60);
	// Each hit also fires the targets, so the log counts hits and not touches.
	EXPECT_EQ(Log().size(), 4u);

	// Activation switches it off and on again; off, nothing is hurt.
	auto *plate = Find<axTrigger_Hurt>("plate");
	Activate(plate, nullptr);
	EXPECT_FALSE(plate->IsOn());
	// Waits out the 0.5 s between hits, so the unchanged health can only come from the trigger
	// being off.
	RunUntil(gameLocal.time + 600);
	box->TouchTriggers();
	EXPECT_EQ(box->health, 60);
	Activate(plate, Find("log"));
	EXPECT_TRUE(plate->IsOn());
	box->TouchTriggers();
	EXPECT_EQ(box->health, 50);
}

TEST_F(TriggerTest, FadeTriggerFiresItsTargetsWhenTheFadeEnds) {
	// A colour of three numbers leaves the fourth component at 0, whereas the default colour has
	// it at 1.
	const struct {
		const char *pairs;
		axVec4 color;
		int fadeTime;
	} cases[] = {
		{"\"fadeTime\" \"2\" \"fadeColor\" \"1 0.5 0\"", axVec4(1.0f, 0.5f, 0.0f, 0.0f), 2000},
		// Without a colour, opaque black over half a second.
		{"", axVec4(0.0f, 0.0f, 0.0f, 1.0f), 500},
	};
	for (const auto &c : cases) {
		StartLevel(MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 300 0\"") +
			TriggerAt("trigger_fade", "fade", c.pairs) + MOVER);
		// No player yet: nothing happens, not even later.
		Activate(Find("fade"), Find("box"));
		// Runs longer than the longest fade, 2 s, so a firing that was merely queued would show
		// up.
		RunUntil(gameLocal.time + 2100);
		EXPECT_TRUE(Log().empty()) << c.pairs;
		game->SpawnPlayer(0);
		axPlayer *player = gameLocal.GetLocalPlayer();
		ASSERT_NE(player, nullptr);
		const int start = gameLocal.time;
		Activate(Find("fade"), Find("box"));
		EXPECT_EQ(player->playerView.FadeTarget(), c.color) << c.pairs;
		// One frame before the end of the fade, where the targets must still be waiting.
		RunUntil(start + c.fadeTime - 16);
		EXPECT_TRUE(Log().empty()) << c.pairs;
		RunUntil(start + c.fadeTime);
		// The activator is kept through the fade: the targets see the box and not the trigger or
		// the player.
		EXPECT_EQ(Log(), std::vector<std::string>{"activated by box"}) << c.pairs;
		game->MapShutdown();
	}
}

TEST_F(TriggerTest, HurtTriggerWithoutDamageKeyUsesThePainTrigger) {
	StartLevel(TriggerAt("trigger_hurt", "plate") + MOVER);
	Find("box")->flags.takedamage = true;
	TouchAt(Find("box"), axVec3(0.0f, 0.0f, 0.0f));
	// 100 - 93 = 7, the damage dealt when the trigger names none of its own.
	EXPECT_EQ(Find("box")->health, 93);
}

TEST_F(TriggerTest, TouchScanCallsItsFunctionForEveryEntityInsideEveryFrame) {
	// m1 and m2 stand 10 units either side of the centre, inside the box that reaches to 32, while
	// "far" at 300 must never be reported.
	StartLevel(TriggerAt("trigger_touch", "scan", "\"call\" \"scanned\" \"start_on\" \"1\"") +
			MapEntity("\"classname\" \"test_entity\" \"name\" \"m1\" \"origin\" \"-10 0 0\" \"size\" \"8 8 8\"") +
			MapEntity("\"classname\" \"test_entity\" \"name\" \"m2\" \"origin\" \"10 0 0\" \"size\" \"8 8 8\"") +
			MapEntity("\"classname\" \"test_entity\" \"name\" \"far\" \"origin\" \"300 0 0\" \"size\" \"8 8 8\""),
		"void scanned() { sys.println(\"scanned\"); }\n");
	auto *scan = Find<axTrigger_Touch>("scan");
	// Its own volume left the clip world.
	EXPECT_EQ(scan->GetPhysics()->GetNumClipModels(), 0);
	common->Clear();
	// The scan is on from the start, so entries from the level start are dropped before the two
	// counted frames.
	Log().clear();
	game->RunFrame(nullptr);
	game->RunFrame(nullptr);
	size_t m1 = 0, m2 = 0;
	for (const std::string &line : Log()) {
		// The comparison adds 1 for a match and 0 otherwise, so other entries in the log do not
		// disturb the count.
		m1 += line == "activated by m1";
		m2 += line == "activated by m2";
	}
	EXPECT_EQ(m1, 2u);
	EXPECT_EQ(m2, 2u);
	size_t calls = 0;
	for (size_t at = common->printed.find("scanned"); at != std::string::npos; at = common->printed.find("scanned", at + 1)) {
		calls++;
	}
	// The function runs once for each entity and frame: 2 entities * 2 frames = 4 calls.
	EXPECT_EQ(calls, 4u);

	// "disable" stops the scan without touching the contents; "enable" resumes it.
	scan->ProcessEvent(&EV_Disable);
	EXPECT_FALSE(scan->IsRunning());
	Log().clear();
	game->RunFrame(nullptr);
	EXPECT_TRUE(Log().empty());
	scan->ProcessEvent(&EV_Enable);
	game->RunFrame(nullptr);
	// Two entries from a single frame, one for each entity inside.
	EXPECT_EQ(Log().size(), 2u);

	// Its own copy of the volume comes back with a restore.
	ASSERT_TRUE(Load(Save()));
	game->RunFrame(nullptr);
	// Also two, because the restored logger begins with an empty log and one frame has run since
	// the load.
	EXPECT_EQ(Log().size(), 2u);
}

TEST_F(TriggerTest, ARunningTimerGoesOnTickingAfterARestore) {
	// With "delay" 0.5, "wait" 1 and no spread the ticks are due at exactly 0.5, 1.5 and 2.5 s, so
	// the run to 800 sees the first and the save is made between two ticks.
	StartLevel(TriggerAt("trigger_timer", "timer", "\"start_on\" \"1\" \"wait\" \"1\" \"random\" \"0\" \"delay\" \"0.5\""));
	RunUntil(800);
	EXPECT_EQ(Log().size(), 1u);
	const std::string save = Save();
	ASSERT_TRUE(Load(save));
	auto *timer = Find<axTrigger_Timer>("timer");
	ASSERT_NE(timer, nullptr);
	EXPECT_TRUE(timer->IsRunning());
	EXPECT_FLOAT_EQ(timer->Random(), 0.0f);
	// The restored queue holds the tick due at 1.5 s (the restored logger
	// starts a log of its own).
	RunUntil(1490);
	EXPECT_TRUE(Log().empty());
	RunUntil(1520);
	EXPECT_EQ(Log().size(), 1u);
	RunUntil(2520);
	// The tick at 2.5 s was queued after the load, so the restored timer also carries on with its
	// interval and not just with the saved event.
	EXPECT_EQ(Log().size(), 2u);
}

}  // namespace

namespace {

// A render world that names the debug shapes drawn into it.
class axDebugRecordingWorld : public axNullRenderWorld {
public:
	void DebugBounds(const axVec4 &color, const axBounds &bounds, const axVec3 &org, int) override {
		// Records only the lower corner, moved to world space by the origin and printed without
		// decimals. That is enough to tell the volumes apart.
		drawn.push_back("bounds " + Color(color) + " " + (bounds[0] + org).ToString(0));
	}
	void DebugArrow(const axVec4 &color, const axVec3 &, const axVec3 &end, int size, int) override {
		drawn.push_back("arrow " + Color(color) + " " + end.ToString(0) + " " + std::to_string(size));
	}
	void DebugText(const char *text, const axVec3 &, float, const axVec4 &, const axMat3 &axis, int, int, bool) override {
		drawn.push_back(std::string("text ") + text);
		// Keeps the axis of the latest text, for checking which way the texts face.
		textAxis = axis;
	}
	static std::string Color(const axVec4 &c) { return c.ToString(1); }
	std::vector<std::string> drawn;
	axMat3 textAxis = axMat3::identity;
};

TEST_F(TriggerTest, ShowTriggersDrawsTheVolumesNearThePlayerAndTheirTargets) {
	StartLevel(MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 0 0\"") +
			   TriggerAt("trigger_multiple", "near", "\"origin\" \"64 0 0\" \"call\" \"touched\"") +
			   TriggerAt("trigger_multiple", "off", "\"origin\" \"0 64 0\"") +
			   MapEntity("\"classname\" \"trigger_multiple\" \"name\" \"distant\" \"mins\" \"-8 -8 0\" \"maxs\" \"8 8 8\" "
						 "\"origin\" \"2000 0 0\" \"target\" \"mark\"") +
			   MapEntity("\"classname\" \"trigger_multiple\" \"name\" \"gone\" \"mins\" \"-8 -8 0\" \"maxs\" \"8 8 8\" "
						 "\"origin\" \"3000 0 0\"") +
			   MapEntity("\"classname\" \"test_entity\" \"name\" \"mark\" \"origin\" \"300 0 0\""),
		"void touched() {}\n");
	game->SpawnPlayer(0);
	// Leaves "off" without contents, so it must not be drawn although it stands as near to the
	// player as "near" does.
	Find("off")->ProcessEvent(&EV_Disable);
	axDebugRecordingWorld world;
	// The world lives on the stack, so the pointer has to be cleared before the test returns.
	gameLocal.gameRenderWorld = &world;
	g_showTriggers.SetBool(true);
	game->RunFrame(nullptr);
	g_showTriggers.SetBool(false);
	// Copied now, since the direct call below appends its own shapes to the same list.
	const std::vector<std::string> drawn = world.drawn;
	// The texts face the way the player looks now, though no frame has
	// drawn that view yet.
	gameLocal.GetLocalPlayer()->SetViewAngles(axAngles(0.0f, 90.0f, 0.0f));
	// Called directly, so no frame comes between the turn and the drawing.
	axTrigger::ShowTriggers();
	// A yaw of 90 degrees turns forward from +x to +y.
	EXPECT_TRUE(world.textAxis[0].Compare(axVec3(0.0f, 1.0f, 0.0f), 1e-4f)) << world.textAxis[0].ToString();
	gameLocal.gameRenderWorld = nullptr;
	// Near: its box, name, class and script, and the arrow to the logger
	// (far below, so without its name). Distant: drawn for its target
	// within 512 units, named there. Disabled and far off: nothing.
	// (Absolute bounds stand a unit out of the volume.)
	const std::vector<std::string> expected = {"bounds 1 0.5 0 1 31 -33 -1", "text near", "text trigger_multiple",
		"text call script 'touched'", "arrow 1 1 0 1 0 0 -500 10", "bounds 0 1 0 1 -4 -4 -504",
		"bounds 1 0.5 0 1 1991 -9 -1", "arrow 1 1 0 1 300 0 0 10", "bounds 0 1 0 1 296 -4 -4"};
	// The order counts too. The corner of "near" is 64 - 32 - 1 = 31 in x and that of "distant" is
	// 2000 - 8 - 1 = 1991. Targets get a box reaching 4 units from their origin, so "mark" at 300
	// starts at 296.
	EXPECT_EQ(drawn, expected);
}

}  // namespace

namespace {

TEST_F(TriggerTest, APlayerTouchesAMultiTriggerUnlessSpectating) {
	StartLevel(MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 200 0\"") +
			   TriggerAt("trigger_multiple", "walk", "\"origin\" \"0 0 0\""));
	game->SpawnPlayer(0);
	auto *player = static_cast<axPlayer *>(gameLocal.GetClientByNum(0));
	ASSERT_NE(player, nullptr);
	for (const bool spectating : {true, false}) {
		Log().clear();
		// 600 ms outlasts the default wait of 0.5 s, so a lock from an earlier firing cannot hide
		// a touch.
		RunUntil(gameLocal.time + 600);
		player->spectating = spectating;
		TouchAt(player, axVec3(0.0f, 0.0f, 0.0f));
		EXPECT_EQ(Log().size(), spectating ? 0u : 1u) << "spectating " << spectating;
		// Back out of the volume, so the frames at the start of the next pass do not touch the
		// trigger.
		TouchAt(player, axVec3(0.0f, 200.0f, 0.0f));
	}
}

TEST_F(TriggerTest, FacingAndRequirementsOfAPlayerActivator) {
	// The player stands clear of the triggers: it touches what it stands in.
	StartLevel(MapEntity("\"classname\" \"info_player_start\" \"origin\" \"0 200 0\" \"angle\" \"0\"") +
			   TriggerAt("trigger_multiple", "ahead", "\"facing\" \"1\" \"angle\" \"20\"") +
			   TriggerAt("trigger_multiple", "aside", "\"facing\" \"1\" \"angle\" \"90\"") +
			   TriggerAt("trigger_multiple", "wide", "\"facing\" \"1\" \"angle\" \"90\" \"angleLimit\" \"100\"") +
			   TriggerAt("trigger_multiple", "key", "\"requires\" \"item_key\"") +
			   TriggerAt("trigger_multiple", "takes", "\"requires\" \"item_key\" \"removeItem\" \"1\"") + MOVER);
	game->SpawnPlayer(0);
	axEntity *player = gameLocal.GetClientByNum(0);
	ASSERT_NE(player, nullptr);
	// The player looks along yaw 0. An angle of 20 is within the default limit and 90 is outside
	// it, but "wide" raises its own limit to 100 and so accepts 90.
	const struct {
		const char *trigger;
		const char *activator;
		bool fires;
	} cases[] = {
		{"ahead", "player1", true},
		{"aside", "player1", false},
		{"wide", "player1", true},
		// The facing test is for players only.
		{"aside", "box", true},
		// The player holds no item of that name; others need none.
		{"key", "player1", false},
		{"key", "box", true},
	};
	for (const auto &c : cases) {
		Log().clear();
		RunUntil(gameLocal.time + 600);
		Activate(Find(c.trigger), Find(c.activator));
		EXPECT_EQ(Log().size(), c.fires ? 1u : 0u) << c.trigger << " by " << c.activator;
	}
	// The test looks along the view angles the player has now, before any
	// frame has drawn them.
	const struct {
		const char *trigger;
		// After the turn to yaw 90 the results swap: "aside" is 0 degrees off, and "ahead" is 90 -
		// 20 = 70 off, beyond the default limit.
		bool fires;
	} turned[] = {{"aside", true}, {"ahead", false}};
	for (const auto &c : turned) {
		Log().clear();
		RunUntil(gameLocal.time + 600);
		// Set on every pass after the frames have run, so the activation directly follows the
		// turn.
		static_cast<axPlayer *>(player)->SetViewAngles(axAngles(0.0f, 90.0f, 0.0f));
		Activate(Find(c.trigger), player);
		EXPECT_EQ(Log().size(), c.fires ? 1u : 0u) << c.trigger << " after the turn";
	}
	// Carrying the item he passes; the trigger that takes it leaves him without.
	axDict *key = new axDict;
	// The item is matched by its "inv_name", the value the triggers give in "requires".
	key->Set("inv_name", "item_key");
	static_cast<axPlayer *>(player)->inventory.items.Append(key);
	// The order of the rows matters: "key" leaves the item in place, "takes" removes it, and so
	// the same two triggers refuse the player afterwards.
	const struct {
		const char *trigger;
		bool fires;
	} carried[] = {{"key", true}, {"takes", true}, {"key", false}, {"takes", false}};
	for (const auto &c : carried) {
		Log().clear();
		RunUntil(gameLocal.time + 600);
		Activate(Find(c.trigger), player);
		EXPECT_EQ(Log().size(), c.fires ? 1u : 0u) << c.trigger;
	}
}

}  // namespace

namespace {

TEST_F(TriggerTest, LevelScriptsSwitchTriggersAndSpeakers) {
	StartLevel(TriggerAt("trigger_multiple", "trig", "\"noClient\" \"1\"") + MOVER +
				   MapEntity("\"classname\" \"speaker\" \"name\" \"spk\" \"s_shader\" \"tone\""),
		"void switchOff() { $trig.disable(); $spk.Off(); }\n");
	// Stops here if the level start complained, since the checks below need both entities and the
	// script in order.
	ASSERT_TRUE(Warnings().empty()) << testing::PrintToString(Warnings());
	axThread *thread = new axThread(gameLocal.program.FindFunction("switchOff"));
	thread->Execute();
	TouchAt(Find("box"), axVec3(0.0f, 0.0f, 0.0f));
	EXPECT_TRUE(Log().empty());
	// Disabling from a script clears the contents, just as the event sent from code does.
	EXPECT_EQ(Find("trig")->GetPhysics()->GetContents(), 0);
	EXPECT_EQ(static_cast<axRecordingEmitter *>(Find("spk")->GetSoundEmitter())->calls.back(), "stop 0");
}

}  // namespace

namespace {

TEST_F(TriggerTest, SpreadsThatDoNotFitAreReportedWordForWord) {
	// A spread equal to its limit is already reported, as the first row shows with 1 against 1.
	// The messages carry the class name, so the same check reads differently for each kind of
	// trigger.
	const struct {
		const char *classname;
		const char *keys;
		const char *warning;
	} cases[] = {
		{"trigger_multiple", "\"delay\" \"1\" \"random_delay\" \"1\"",
			"axTrigger_Multi 'trig' at (0 0 0) has random_delay >= delay"},
		{"trigger_entityname", "\"entityname\" \"x\" \"random\" \"2\"",
			"axTrigger_EntityName 'trig' at (0 0 0) has random >= wait"},
		{"trigger_entityname", "\"entityname\" \"x\" \"delay\" \"0.5\" \"random_delay\" \"3\"",
			"axTrigger_EntityName 'trig' at (0 0 0) has random_delay >= delay"},
		// A negative wait takes any spread.
		{"trigger_once", "\"random\" \"5\"", nullptr},
	};
	for (const auto &c : cases) {
		StartLevel(TriggerAt(c.classname, "trig", c.keys));
		// A null warning in the table stands for an empty list, meaning that nothing at all may be
		// reported.
		EXPECT_EQ(Warnings(), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{}) << c.keys;
		game->MapShutdown();
		// The recorded warnings would otherwise carry over into the next row and break its exact
		// comparison.
		common->Clear();
	}
}

}  // namespace
