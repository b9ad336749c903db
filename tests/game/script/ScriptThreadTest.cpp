// Script threads: waits, numbers, killing, debug drawing and music.
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "lib/geometry/Bounds.h"
#include "tests/support/NullRenderWorld.h"
#include "framework/services/SoundSystem.h"
#include "tests/support/NullSound.h"

#include "framework/CVarSystem.h"
#include "lib/text/CmdArgs.h"
#include "tests/game/script/ScriptRunTest.h"

namespace {

using axScriptThreadTest = axScriptRunTest;

// Keeps what the game draws and plays, one line each.
class RecordingWorlds : public axNullRenderWorld, public axNullSoundWorld {
public:
	// The drawing overrides and PlayShaderDirectly write to one log, so a test checks the
	// arguments and the order of drawing and music together.
	void DebugLine(const axVec4 &c, const axVec3 &s, const axVec3 &e, int lifetime, bool depthTest) override {
		Log("line %s %s %s %d %d", c.ToString(), s.ToString(), e.ToString(), lifetime, depthTest);
	}
	void DebugArrow(const axVec4 &c, const axVec3 &s, const axVec3 &e, int size, int lifetime) override {
		Log("arrow %s %s %s %d %d", c.ToString(), s.ToString(), e.ToString(), size, lifetime);
	}
	void DebugCircle(const axVec4 &c, const axVec3 &o, const axVec3 &d, float radius, int steps, int lifetime,
		bool depthTest) override {
		Log("circle %s %s %s %g %d %d %d", c.ToString(), o.ToString(), d.ToString(), static_cast<double>(radius), steps,
			lifetime, depthTest);
	}
	void DebugBounds(const axVec4 &c, const axBounds &b, const axVec3 &o, int lifetime) override {
		Log("bounds %s %s %s %s %d", c.ToString(), b[0].ToString(), b[1].ToString(), o.ToString(), lifetime);
	}
	void DebugText(const char *text, const axVec3 &o, float scale, const axVec4 &c, const axMat3 &, int align,
		int lifetime, bool depthTest) override {
		Log("text %s %s %g %s %d %d %d", text, o.ToString(), static_cast<double>(scale), c.ToString(), align, lifetime,
			depthTest);
	}
	axSoundEmitter *EmitterForIndex(int) override { return nullptr; }
	void StopAllSounds() override {}
	void WriteToSaveGame(axFile *) override {}
	void ReadFromSaveGame(axFile *) override {}
	void PlayShaderDirectly(const char *name, int channel) override { Log("play %s %d", name, channel); }

	std::vector<std::string> log;

private:
	// The hidden this pointer counts as the first parameter, so the format is number 2 and its
	// arguments begin at 3.
	void Log(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) {
		char text[512];
		va_list args;
		va_start(args, fmt);
		axStr::vsnPrintf(text, sizeof(text), fmt, args);
		va_end(args);
		log.push_back(text);
	}
};

TEST_F(axScriptThreadTest, DebugDrawingAndMusicReachTheGamesWorlds) {
	Compile("void main() {\n"
			"sys.debugLine('1 0 0', '0 0 0', '1 2 3', 1.5);\n"
			"sys.debugArrow('0 1 0', '0 0 0', '4 0 0', 2.9, 0.25);\n"
			"sys.debugCircle('0 0 1', '1 1 1', '0 0 1', 8, 12.7, 2);\n"
			"sys.debugBounds('1 1 1', '-1 -2 -3', '1 2 3', 0.001);\n"
			"sys.drawText(\"hi\", '5 5 5', 0.5, '1 1 0', 1, 3);\n"
			"sys.music(\"music/theme\");\n"
			"}\n");
	// One object stands in for both worlds. It lives on this test's stack while gameLocal outlives
	// the test, so both pointers must be cleared before the test returns.
	RecordingWorlds worlds;
	gameLocal.gameRenderWorld = &worlds;
	gameLocal.gameSoundWorld = &worlds;
	// EXPECT rather than ASSERT: a failure here still goes on to the lines that reset the
	// pointers.
	EXPECT_EQ(RunError("main"), "");
	gameLocal.gameRenderWorld = nullptr;
	gameLocal.gameSoundWorld = nullptr;
	// Script seconds arrive as whole milliseconds: 1.5 becomes 1500 and 0.001 becomes 1. The
	// arrow's size 2.9 and the circle's 12.7 steps are cut to 2 and 12, not rounded. The
	// three-part script colours gain a fourth part of 0, so '1 0 0' is logged as "1 0 0 0".
	const std::vector<std::string> expected = {
		"line 1 0 0 0 0 0 0 1 2 3 1500 0",
		"arrow 0 1 0 0 0 0 0 4 0 0 2 250",
		"circle 0 0 1 0 1 1 1 0 0 1 8 12 2000 0",
		"bounds 1 1 1 0 -1 -2 -3 1 2 3 0 0 0 1",
		"text hi 5 5 5 0.5 1 1 0 0 1 3000 0",
		"play music/theme -1",
	};
	EXPECT_EQ(worlds.log, expected);
}

// Each wake time is checked from both sides. Started at 1000, the half second ends at 1500 and the
// frame wait at 1016, one frame of 16 ms later; a millisecond earlier the variables must still be
// 0.
TEST_F(axScriptThreadTest, WaitsWakeThroughTheEventQueueAtTheirTimes) {
	Compile("float r, f;\nvoid halfSecond() {\nsys.wait(0.5);\nr = 1;\n}\n"
			"void frame() {\nsys.waitFrame();\nf = 1;\n}\n");
	gameLocal.time = 1000;
	Start("halfSecond");
	Start("frame");
	RunUntil(1015);
	EXPECT_EQ(Float("f"), 0.0f);
	RunUntil(1016);
	EXPECT_EQ(Float("f"), 1.0f);
	RunUntil(1499);
	EXPECT_EQ(Float("r"), 0.0f);
	RunUntil(1500);
	EXPECT_EQ(Float("r"), 1.0f);
	// Both finished threads are removed when the queue is next serviced.
	RunUntil(1516);
	EXPECT_EQ(axThread::GetThreads().Num(), 0);
}

// A wait of zero still pauses the thread, but no event is queued to wake it, so r stays 0 even at
// 2000. It takes the explicit DelayedStart to get the script past the wait.
TEST_F(axScriptThreadTest, AWaitOfNothingPostsNothing) {
	Compile("float r;\nvoid main() {\nsys.wait(0);\nr = 1;\n}\n");
	gameLocal.time = 1000;
	axThread *thread = Start("main");
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	RunUntil(2000);
	EXPECT_EQ(Float("r"), 0.0f);
	thread->DelayedStart(0);
	RunUntil(2016);
	EXPECT_EQ(Float("r"), 1.0f);
}

// Under manual control the waits queue no events, and the script advances when Execute is called.
// Execute returns false while the function has more to run and true once it has finished.
TEST_F(axScriptThreadTest, ManualControlRunsOnlyWhenItsOwnerSays) {
	Compile("float r;\nvoid main() {\nsys.waitFrame();\nr = 1;\nsys.wait(1);\nr = 2;\n}\n");
	gameLocal.time = 1000;
	axThread *thread = new axThread(program.FindFunction("main"));
	thread->ManualControl();
	EXPECT_FALSE(thread->Execute());
	// A frame wait sets no wake time, so the next Execute goes on although the game time has not
	// moved.
	EXPECT_EQ(thread->WaitingUntil(), 0);
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	EXPECT_FALSE(thread->Execute());
	EXPECT_EQ(Float("r"), 1.0f);
	// The one-second wait began at 1000, hence 2000. Until the game time gets there, Execute
	// returns false and leaves r at 1.
	EXPECT_EQ(thread->WaitingUntil(), 2000);
	// Its wait lies ahead: it does not run.
	EXPECT_FALSE(thread->Execute());
	EXPECT_EQ(axEvent::NumQueuedEvents(), 0);
	gameLocal.time = 2000;
	EXPECT_TRUE(thread->Execute());
	EXPECT_EQ(Float("r"), 2.0f);
}

TEST_F(axScriptThreadTest, ADelayedStartAtTimeZeroWaitsOneMillisecond) {
	Compile("float r;\nvoid main() {\nr = 1;\n}\n");
	axThread *thread = new axThread(program.FindFunction("main"));
	thread->DelayedStart(0);
	// Servicing the queue before time has moved must not run the thread, even though the delay
	// given was 0; it runs once the time reaches 1.
	axEvent::ServiceEvents();
	EXPECT_EQ(Float("r"), 0.0f);
	RunUntil(1);
	EXPECT_EQ(Float("r"), 1.0f);
}

// Numbers are handed out by counting up. Restart sets the count back, so the next two threads are
// 1 and 2 again.
TEST_F(axScriptThreadTest, NumbersStartAtOneAndSkipNumbersInUse) {
	Compile("void main() {\nsys.wait(10);\n}\n");
	axThread *first = Start("main");
	axThread *second = Start("main");
	EXPECT_EQ(first->GetThreadNum(), 1);
	EXPECT_EQ(second->GetThreadNum(), 2);
	axThread::Restart();
	axThread *again = Start("main");
	EXPECT_EQ(again->GetThreadNum(), 1);
	axThread *taken = Start("main");
	EXPECT_EQ(taken->GetThreadNum(), 2);
	// Deleting thread 1 frees its number, yet the next thread gets 3: the count goes on from the
	// last number given and does not return to fill the gap.
	delete again;
	EXPECT_EQ(Start("main")->GetThreadNum(), 3);
}

// The given name is matched as a prefix with or without the star: "door*" and "door" both reach
// door_open and door_close, and neither reaches lift.
TEST_F(axScriptThreadTest, KillingByNameComparesTheGivenCharacters) {
	Compile("void door_open() {\nsys.wait(10);\n}\nvoid door_close() {\nsys.wait(10);\n}\nvoid lift() {\nsys.wait(10);\n}\n");
	for (const char *name : {"door*", "door"}) {
		SCOPED_TRACE(name);
		axThread *open = Start("door_open");
		axThread *close = Start("door_close");
		axThread *lift = Start("lift");
		axThread::KillThread(name);
		EXPECT_TRUE(open->GetInterpreter().threadDying);
		EXPECT_TRUE(close->GetInterpreter().threadDying);
		EXPECT_FALSE(lift->GetInterpreter().threadDying);
		// Ends the pass with a restart, so that the second spelling is tried on threads started
		// afresh.
		axThread::Restart();
	}
}

TEST_F(axScriptThreadTest, AWaiterWakesWhenTheThreadIsDestroyedNotWhenItFinishes) {
	Compile("float w, target;\nvoid worker() {\nsys.wait(0.1);\n}\n"
			"void waiter() {\nsys.waitForThread(target);\nw = 1;\n}\n"
			"void noWait() {\nsys.waitForThread(99);\nw = 2;\n}\n");
	axThread *worker = Start("worker");
	// Keeps the worker in existence after its function ends. That separates finishing, at about
	// 100 ms, from destruction, which the test brings about itself with delete.
	worker->ManualDelete();
	// Must come before the waiter starts, because the script reads target as soon as it runs.
	SetFloat("target", static_cast<float>(worker->GetThreadNum()));
	Start("waiter");
	RunUntil(500);
	// The worker has finished by now but still exists, so the waiter must still be held.
	EXPECT_TRUE(worker->GetInterpreter().threadDying);
	EXPECT_EQ(Float("w"), 0.0f);
	delete worker;
	// Destroying the worker releases the waiter, which then runs within the next 16 ms frame.
	RunUntil(516);
	EXPECT_EQ(Float("w"), 1.0f);
	// A number that names no thread does not wait at all.
	Start("noWait");
	// Checked without running the queue: the script must have passed waitForThread during Start
	// itself.
	EXPECT_EQ(Float("w"), 2.0f);
}

TEST_F(axScriptThreadTest, WaitForHoldsTheThreadUntilTheEntityCallsBack) {
	Compile("float r;\nvoid main() {\nsys.waitFor($mover);\nr = 1;\n}\n");
	axScriptTestEntity *mover = Place(5, "mover");
	Start("main");
	// The entity has not yet been told to call back, so waitFor does not hold the thread and main
	// finishes within Start.
	EXPECT_EQ(Float("r"), 1.0f);
	// Clears the first run's result; otherwise the later checks of r could not tell the two runs
	// apart.
	SetFloat("r", 0.0f);
	mover->willCallBack = true;
	axThread *thread = Start("main");
	RunUntil(100);
	EXPECT_EQ(Float("r"), 0.0f);
	EXPECT_TRUE(thread->IsWaitingFor(mover));
	// Plays the entity's part in reporting the end of its move. The call takes the thread's number
	// and the entity, and the script goes on by the next frame, at 116.
	axThread::ObjectMoveDone(thread->GetThreadNum(), mover);
	RunUntil(116);
	EXPECT_EQ(Float("r"), 1.0f);
}

TEST_F(axScriptThreadTest, ListThreadsNamesEveryThreadWhereItStands) {
	Compile("void main() {\nsys.wait(1);\n}\n");
	Start("main");
	axThread::ListThreads(axCmdArgs());
	// The 2 in brackets is the line of the sys.wait call in the compiled text, where the thread is
	// paused.
	EXPECT_EQ(common->printed, "  1: main                 : " + File() + "(2)\n1 active threads\n\n");
}

TEST_F(axScriptThreadTest, SysFunctionsAnswerFromTheGame) {
	Compile("float r, t, q; entity e; string s;\nvoid main() {\n"
			"e = sys.getEntity(\"*0\"); r = sys.random(0); t = sys.getTicsPerSecond(); q = sys.getFrameTime();\n"
			"s = sys.getcvar(\"g_gravity\");\n}\n"
			"void persist() {\nsys.setPersistantArg(\"k\", \"1 2 3\");\ns = sys.getPersistantString(\"k\");\n"
			"r = sys.getPersistantFloat(\"missing\");\n}\n");
	Place(0, "world");
	EXPECT_EQ(RunError("main"), "");
	const axVarDef *e = program.GetDef(&type_entity, "e", &def_namespace);
	// Entity variables hold the entity number plus one, which leaves 0 for no entity. Entity 0,
	// found as "*0", is therefore stored as 1.
	EXPECT_EQ(*e->value.intPtr, 1);
	EXPECT_EQ(Float("r"), 0.0f);
	EXPECT_EQ(Float("t"), 60.0f);
	// One frame is 16 ms, given in seconds; it is not the exact sixtieth that 60 tics a second
	// would suggest.
	EXPECT_EQ(Float("q"), 0.016f);
	EXPECT_EQ(String("s"), axLib::cvarSystem->GetCVarString("g_gravity"));
	EXPECT_EQ(RunError("persist"), "");
	EXPECT_EQ(String("s"), "1 2 3");
	// The persistent values live in the global gameLocal, so "k" would otherwise still be there
	// for later tests.
	gameLocal.persistentLevelInfo.Clear();
}

TEST_F(axScriptThreadTest, TracesRandomsShaderParmsAndSpawnsAnswerAsTheGameHasThem) {
	Compile("float f, p, r1, r2, zero; vector n; entity hit, made; string k;\nvoid main() {\n"
			"f = sys.trace('0 0 0', '0 0 100', '0 0 0', '0 0 0', 1, $world);\n"
			"p = sys.tracePoint('0 0 0', '0 0 100', 1, $world);\n"
			"n = sys.getTraceNormal(); hit = sys.getTraceEntity();\n"
			"f = f + sys.trace('0 0 0', '0 0 100', '-8 -8 -8', '8 8 8', 1, $world);\n"
			"zero = sys.random(0); r1 = sys.random(1); r2 = sys.random(1);\n"
			"sys.setShaderParm(11, 2.5);\n"
			"sys.setSpawnArg(\"name\", \"crate\");\n"
			"made = sys.spawn(\"scriptTestEntity\");\n"
			"k = sys.SpawnString(\"name\", \"gone\");\n"
			"}\n");
	// Gives sys.spawn a definition whose spawnclass names the test entity. The file has to be in
	// place before its folder is registered below.
	fs.AddFile("def/test.def", "entityDef scriptTestEntity { \"spawnclass\" \"axScriptTestEntity\" }\n");
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	// The world passes itself: without a level nothing else is traced.
	Place(ENTITYNUM_WORLD, "world");
	EXPECT_EQ(RunError("main"), "");
	EXPECT_TRUE(common->warnings.empty());
	// The sum of two traces, the first with zero bounds and the second with a box of 16 units a
	// side. Each runs its full length and returns the fraction 1.
	EXPECT_EQ(Float("f"), 2.0f);
	EXPECT_EQ(Float("p"), 1.0f);
	const axVarDef *n = program.GetDef(&type_vector, "n", &def_namespace);
	EXPECT_EQ(n->value.vectorPtr[0], 0.0f);
	EXPECT_EQ(n->value.vectorPtr[2], 0.0f);
	// Nothing was hit, so the entity variable holds 0, the value for no entity.
	EXPECT_EQ(*program.GetDef(&type_entity, "hit", &def_namespace)->value.intPtr, 0);
	EXPECT_EQ(Float("zero"), 0.0f);
	// Two draws in a row from the same range must differ, which shows that the generator advances
	// between calls.
	EXPECT_NE(Float("r1"), Float("r2"));
	EXPECT_LT(Float("r1"), 1.0f);
	EXPECT_LT(Float("r2"), 1.0f);
	EXPECT_EQ(gameLocal.globalShaderParms[11], 2.5f);
	// The spawned entity takes the first free slot after the clients'; its
	// settings are used up.
	const axEntity *made = gameLocal.entities[MAX_CLIENTS];
	// ASSERT, because the next line reads through the pointer.
	ASSERT_NE(made, nullptr);
	EXPECT_STREQ(made->GetName(), "crate");
	EXPECT_EQ(*program.GetDef(&type_entity, "made", &def_namespace)->value.intPtr, MAX_CLIENTS + 1);
	// The name was set to "crate" before the spawn. Getting the default "gone" back shows that the
	// spawn consumed it.
	EXPECT_EQ(String("k"), "gone");
	// This parameter is global game state, so it is set back for the tests that follow.
	gameLocal.globalShaderParms[11] = 0.0f;
}

TEST_F(axScriptThreadTest, AWaitingThreadDescribesItselfAndItsVariables) {
	Compile("string g;\nvoid main() {\nfloat l; vector v;\nl = 2.5; v = '1 2 3'; g = \"hi\";\nsys.wait(0.5);\n}\n");
	gameLocal.time = 1000;
	axThread *thread = Start("main");
	// Moves the clock without servicing the queue. The thread stays paused in its wait, its locals
	// stay readable, and the report has an age of 100 ms to show.
	gameLocal.time = 1100;
	axStr text;
	const axInterpreter &in = thread->GetInterpreter();
	ASSERT_TRUE(in.DescribeVariable("l", text, -1));
	EXPECT_STREQ(text.Text(), "2.5");
	ASSERT_TRUE(in.DescribeVariable("v", text, -1));
	EXPECT_STREQ(text.Text(), "1,2,3");
	// A global is found by the same call as the locals. Strings come back inside quotes, and the
	// vector above with commas between its parts.
	ASSERT_TRUE(in.DescribeVariable("g", text, -1));
	EXPECT_STREQ(text.Text(), "\"hi\"");
	EXPECT_FALSE(in.DescribeVariable("missing", text, -1));
	common->Clear();
	thread->PrintInfo();
	EXPECT_EQ(common->printed, "           1: 'main'\n        File: " + File() +
			"(5)\n     Created: 1000 (100 ms ago)\n      Status: Paused since 1000 (100 ms)\n      Reason: Waiting "
			"until 1500 (500 ms total wait time)\n Stack depth: 16 bytes, 20 max\n  Call depth: 1, 1 max\n  Call "
			"Stack: " +
			std::string(12 - File().size(), ' ') + File() + " : main\n              <NO FUNCTION>\n\n");
}

TEST_F(axScriptThreadTest, AMemberFunctionDescribesTheFieldsOfItsObject) {
	// The wait inside hold keeps the member function on the call stack, so the interpreter still
	// has an object whose fields it can look up.
	Compile("object holder { float f; boolean b; string s; void hold() { sys.wait(1); } };\n");
	axScriptTestEntity *ent = Place(1, "crate");
	ASSERT_TRUE(ent->scriptObject.SetType("holder"));
	const float f = 2.5f;
	const int32_t b = 1;
	// Fields are raw memory inside the script object, so the values are copied in with the size of
	// each: 4 bytes for the float and 4 for the boolean, held as an integer.
	std::memcpy(ent->scriptObject.GetVariable("f", ev_float), &f, sizeof(f));
	std::memcpy(ent->scriptObject.GetVariable("b", ev_boolean), &b, sizeof(b));
	axThread *thread = new axThread(ent, ent->scriptObject.GetFunction("hold"));
	thread->ExecuteNow();
	const axInterpreter &in = thread->GetInterpreter();
	axStr text;
	ASSERT_TRUE(in.DescribeVariable("f", text, -1));
	EXPECT_STREQ(text.Text(), "2.5");
	ASSERT_TRUE(in.DescribeVariable("b", text, -1));
	EXPECT_STREQ(text.Text(), "1");
	EXPECT_FALSE(in.DescribeVariable("s", text, -1)) << "a string field has no text here";
	// Without its object the fields have none either.
	ent->scriptObject.Free();
	// The thread is still paused in hold, but the field's storage belonged to the object, so the
	// lookup has to report failure.
	EXPECT_FALSE(in.DescribeVariable("f", text, -1));
}

TEST_F(axScriptThreadTest, SetcvarRefusesWhatTypingRefuses) {
	Compile("void main() {\nsys.setcvar(\"g_version\", \"forged\");\nsys.setcvar(\"testScriptVar\", \"7\");\n}\n");
	// Taken before the script runs, so the test does not depend on what the version text is.
	const std::string before = axLib::cvarSystem->GetCVarString("g_version");
	// A refused setcvar prints a message and raises no error. The script carries on, and its
	// second call still sets testScriptVar.
	EXPECT_EQ(RunError("main"), "");
	EXPECT_EQ(axLib::cvarSystem->GetCVarString("g_version"), before);
	EXPECT_EQ(common->printed, "g_version is read only.\n");
	EXPECT_STREQ(axLib::cvarSystem->GetCVarString("testScriptVar"), "7");
}

} // namespace
