// The common object: the command line, tics, prints and error handling.
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/session/Session.h"
#include "lib/core/Exception.h"
#include "framework/services/RenderSystem.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingRenderSystem.h"

namespace {

// Drives the global common object through start-up, timing, printing and errors. Split fills
// com_commandLines, from which the start-up calls apply variables, queue commands or take the safe
// start flag. The timing tests set the clock and tic globals by hand, so that the number of tics
// or the delay can be worked out. ErrorTest swaps in a renderer that reports a running GL, because
// without one an error is fatal instead of a drop. These settings are shared by the process, so
// tests put changed ones back.
class CommonTest : public axEngineTest {};

// The index must be below com_commandLines.Num(), which is why the callers assert the count first.
std::vector<std::string> Line(int index) {
	std::vector<std::string> words;
	for (int i = 0; i < com_commandLines[index].Argc(); i++) {
		words.push_back(com_commandLines[index].Argv(i));
	}
	return words;
}

// A new split replaces the lines of the one before: the second call in the next test ends with 101
// lines, not 104.
void Split(std::vector<const char *> args) {
	commonLocal.SplitCommandLine(static_cast<int>(args.size()), args.data());
}

}

TEST_F(CommonTest, TheCommandLineSplitsAtEachPlus) {
	Split({"-x", "+set", "a", "1", "+map", "two words"});
	ASSERT_EQ(com_commandLines.Num(), 3);
	// Words before the first plus form a line of their own.
	EXPECT_EQ(Line(0), (std::vector<std::string>{"-x"}));
	EXPECT_EQ(Line(1), (std::vector<std::string>{"set", "a", "1"}));
	EXPECT_EQ(Line(2), (std::vector<std::string>{"map", "two words"}));

	// Every line is taken, however many: the last one too.
	std::vector<std::string> words;
	for (int i = 0; i < 100; i++) {
		words.push_back("+echo");
		words.push_back(std::to_string(i));
	}
	words.push_back("+quit");
	std::vector<const char *> many;
	// The pointers are taken only once words is complete, since a growing vector moves its strings
	// and would leave earlier pointers dangling.
	for (const std::string &word : words) {
		many.push_back(word.c_str());
	}
	Split(many);
	ASSERT_EQ(com_commandLines.Num(), 101);
	EXPECT_EQ(Line(99), (std::vector<std::string>{"echo", "99"}));
	EXPECT_EQ(Line(100), (std::vector<std::string>{"quit"}));
}

TEST_F(CommonTest, StartupVariablesComeOnlyFromSetLines) {
	// The command word must be exactly "set", so "+seta" and "+Set" are passed over. The
	// variable's name is matched without regard to case.
	Split({"+set", "e2e_a", "1", "+seta", "e2e_b", "2", "+set", "E2E_C", "3", "+Set", "e2e_d", "4"});
	commonLocal.ApplyStartupVariable("e2e_c", true);
	EXPECT_STREQ(cvarSystem->GetCVarString("E2E_C"), "3");
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_a"), "");
	// The true argument removes the line that was applied, which leaves three of four.
	EXPECT_EQ(com_commandLines.Num(), 3);

	// A null name applies all the set lines, and false keeps them in the list.
	commonLocal.ApplyStartupVariable(nullptr, false);
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_a"), "1");
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_b"), "");
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_d"), "");
	EXPECT_EQ(com_commandLines.Num(), 3);
}

TEST_F(CommonTest, OnlyLinesThatAreNotSetsCountAsCommands) {
	Split({"+set", "a", "1", "+seta", "b", "2"});
	// Neither a set nor a seta line counts as a command, so the result is false.
	EXPECT_FALSE(commonLocal.QueueCommandLine());
	// One line that is no set is enough for true.
	Split({"+set", "a", "1", "+map", "m"});
	EXPECT_TRUE(commonLocal.QueueCommandLine());
	// The queued lines run here, not in a later test; a new command system
	// would lose the commands the others registered ("set" among them).
	cmdSystem->ExecuteCommandBuffer();
	EXPECT_FALSE(cmdSystem->HasWaitingText());
}

TEST_F(CommonTest, ASafeStartLineIsTakenAndEmptied) {
	Split({"+set", "a", "1", "+CVAR_RESTART", "+safe"});
	EXPECT_TRUE(commonLocal.TakeSafeStartFlag());
	EXPECT_EQ(com_commandLines[1].Argc(), 0);
	EXPECT_EQ(com_commandLines[2].Argc(), 1);
	EXPECT_TRUE(commonLocal.TakeSafeStartFlag());
	EXPECT_FALSE(commonLocal.TakeSafeStartFlag());
}

TEST_F(CommonTest, TicsFollowTheTimescale) {
	// At 16 ms a tic, 100 ms give 6 tics. Half speed stretches a tic to 32 ms and gives 3. A scale
	// of 0.05 gives the same 6 tics as 0.1, and 20 the same 100 as 10, so the scale is held
	// between those ends. Without precise tics one call makes one tic, however long the gap.
	const struct {
		const char *timescale;
		bool precise;
		int elapsed;
		int tics;
	} cases[] = {
		{"1", true, 16, 1},
		{"1", true, 100, 6},
		// A stall of a second makes up ten tics, not 62.
		{"1", true, 1000, 10},
		{"0.5", true, 100, 3},
		{"0.1", true, 1000, 6},
		{"0.05", true, 1000, 6},
		{"10", true, 100, 100},
		{"20", true, 100, 100},
		{"1", false, 1000, 1},
	};
	for (const auto &c : cases) {
		cvarSystem->SetCVarString("timescale", c.timescale);
		cvarSystem->SetCVarBool("com_preciseTic", c.precise);
		const int start = 100000;
		// Setting the last tic's time makes the elapsed time exact and independent of the real
		// clock.
		com_lastTicMsec = start;
		const int before = com_ticNumber;
		commonLocal.RunDueTics(start + c.elapsed);
		EXPECT_EQ(com_ticNumber - before, c.tics) << c.timescale << " over " << c.elapsed << " ms";
	}
	cvarSystem->SetCVarString("timescale", "1");
	cvarSystem->SetCVarBool("com_preciseTic", true);
}

TEST_F(CommonTest, TheTimerWaitsAtMostOneTic) {
	// The longest wait is 16 ms divided by the timescale: 8 at 2, 32 at 0.5 and, rounded down from
	// 1.6, 1 at 10. Without precise tics the scale plays no part.
	const struct {
		const char *timescale;
		bool precise;
		uint32_t longest;
	} cases[] = {
		{"1", true, 16},
		{"2", true, 8},
		{"10", true, 1},
		{"0.5", true, 32},
		{"10", false, 16},
	};
	for (const auto &c : cases) {
		cvarSystem->SetCVarString("timescale", c.timescale);
		cvarSystem->SetCVarBool("com_preciseTic", c.precise);
		// Scaled tics leave the tic count far ahead of the clock.
		com_ticNumber = static_cast<int32_t>(Sys_Milliseconds() / COM_TIC_MSEC) + 100000;
		com_lastTicMsec = 0;
		const uint32_t delay = axCommonLocal::AsyncTimerCallback(COM_TIC_MSEC, nullptr);
		// An SDL timer callback that returns 0 cancels its timer, so even an overdue tic must ask
		// for 1 ms.
		EXPECT_GE(delay, 1u) << c.timescale;
		EXPECT_LE(delay, c.longest) << c.timescale;
		// Behind schedule the next call comes at once.
		com_lastTicMsec = 1000;
		EXPECT_EQ(commonLocal.NextTicDelay(5000), 1u) << c.timescale;
	}
	cvarSystem->SetCVarString("timescale", "1");
	cvarSystem->SetCVarBool("com_preciseTic", true);
}

TEST_F(CommonTest, AnExitOutsideShutdownStopsTheTimerBeforeTheObjectsGo) {
	// Xlib exits from inside the program when the X connection dies; the
	// timer's tics must not reach objects that the exit destroys.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
		{
			// Registered before the timer starts, so it runs after the
			// timer's own handler, as the static objects' destructors do.
			std::atexit([] {
				const int32_t tics = com_ticNumber;
				SDL_Delay(100);
				// Handlers run in reverse order of registration, so the timer should have stopped
				// by now. 100 ms would hold about six tics, and a changed count ends the child
				// with 3.
				std::_Exit(com_ticNumber == tics ? 0 : 3);
			});
			commonLocal.StartAsyncTimer();
			const int32_t started = com_ticNumber;
			for (int i = 0; com_ticNumber == started; i++) {
				// After some five seconds without a first tic the child gives up with its own
				// code, to tell a timer that did not start from one that did not stop.
				if (i == 5000) {
					std::_Exit(4);
				}
				SDL_Delay(1);
			}
			std::exit(1);
		},
		testing::ExitedWithCode(0), "");
}

TEST_F(CommonTest, ARedirectFlushesWhenTheNextPrintWouldNotFit) {
	// Static, because a lambda without captures, as the plain callback needs, can still reach it.
	// It is cleared since it would keep its contents if the test were repeated.
	static std::vector<std::string> flushes;
	flushes.clear();
	char buffer[100];
	commonLocal.StartOutputRedirect(buffer, sizeof(buffer), [](const char *text) { flushes.push_back(text); });
	const std::string forty(40, 'x');
	for (int i = 0; i < 3; i++) {
		commonLocal.Printf("%s", forty.c_str());
	}
	// Two prints fill 80 of the 100 bytes. The third would make 120, so the first two are flushed
	// before it is stored.
	ASSERT_EQ(flushes.size(), 1u);
	EXPECT_EQ(flushes[0], forty + forty);
	commonLocal.EndOutputRedirect();
	// Ending the redirect hands over what is still in the buffer.
	ASSERT_EQ(flushes.size(), 2u);
	EXPECT_EQ(flushes[1], forty);
}

TEST_F(CommonTest, PrintsAreCutAtTheBufferAndStampedWhenAsked) {
	// One byte of the print buffer is for the terminating zero, so this is the longest text that
	// comes out whole.
	const std::string whole(MAX_PRINT_MSG - 1, 'a');
	EXPECT_EQ(Captured([&] { commonLocal.Printf("%s", whole.c_str()); }), whole);
	const std::string cut = Captured([] { commonLocal.Printf("%s", std::string(5000, 'b').c_str()); });
	EXPECT_EQ(cut.size(), static_cast<size_t>(MAX_PRINT_MSG - 1));
	// A cut text gives up its last character for a newline, so the next print starts on its own
	// line.
	EXPECT_EQ(cut.back(), '\n');

	cvarSystem->SetCVarString("com_timestampPrints", "2");
	const std::string stamped = Captured([] { commonLocal.Printf("x\n"); });
	// Reset before the checks, so that a failing assertion cannot leave later tests with stamped
	// prints.
	cvarSystem->SetCVarString("com_timestampPrints", "0");
	ASSERT_GE(stamped.size(), 4u);
	EXPECT_EQ(stamped[0], '[');
	EXPECT_EQ(stamped.substr(stamped.size() - 2), "x\n");
}

TEST_F(CommonTest, DeveloperPrintsNeedDeveloperMode) {
	EXPECT_EQ(Captured([] { commonLocal.DevPrintf("hidden\n"); }), "");
	cvarSystem->SetCVarBool("developer", true);
	EXPECT_EQ(Captured([] { commonLocal.DevPrintf("shown\n"); }), "^1shown\n");
	cvarSystem->SetCVarBool("developer", false);
	// Warnings depend on developer mode as well.
	EXPECT_EQ(Captured([] { commonLocal.Warning("dropped"); }), "");
}

namespace {

// A renderer that reports a running GL, so that errors can be drop errors.
class axGLRunningRenderer : public axRecordingRenderSystem {
public:
	bool IsOpenGLRunning() const override { return true; }
};

class ErrorTest : public axEngineTest {
protected:
	void SetUp() override {
		// The engine's renderer is kept for TearDown, because glRenderer is a member and goes away
		// with the fixture.
		engineRenderer = renderSystem;
		renderSystem = &glRenderer;
		// The burst state is global. Errors of an earlier test would otherwise count towards the
		// limit here.
		com_lastErrorMsec = 0;
		com_errorBurst = 0;
		com_errorSeen = false;
	}
	void TearDown() override { renderSystem = engineRenderer; }

	// Raises an error and reports whether it came back as a drop error.
	static bool Drops(const char *text) {
		try {
			commonLocal.Error("%s", text);
		} catch (axException &e) {
			// A proper drop carries the text unchanged and has already cleared the error in
			// progress when it is caught.
			return std::string(e.GetError()) == text && commonLocal.ErrorInProgress() == ERROR_NONE;
		}
		return false;
	}

	axGLRunningRenderer glRenderer;
	axRenderSystem *engineRenderer = nullptr;
};

}

TEST_F(ErrorTest, FourQuickErrorsDropAndTheFifthIsFatal) {
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(Drops("quick"));
	}
	// The fatal error ends only the child process, and the parent sees its exit code.
	EXPECT_EXIT(commonLocal.Error("fifth"), testing::ExitedWithCode(1), "");
}

TEST_F(ErrorTest, APauseStartsTheBurstAfresh) {
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(Drops("quick"));
	}
	// Longer than the gap that ends a burst, so the next error counts as the first again and not
	// as the fatal fifth.
	Sys_Sleep(110);
	EXPECT_TRUE(Drops("after a pause"));
	int quick = 0;
	for (int i = 0; i < commonLocal.Errors().Num(); i++) {
		quick += commonLocal.Errors()[i] == "quick";
	}
	// Four equal errors were raised, yet the list holds the text once.
	EXPECT_EQ(quick, 1);
}

TEST_F(ErrorTest, AnErrorWithoutGLDuringStartUpIsFatal) {
	// The engine's own renderer has no GL running, so the very first error is fatal.
	renderSystem = engineRenderer;
	EXPECT_EXIT(commonLocal.Error("no window"), testing::ExitedWithCode(1), "");
}

namespace {

// A session whose stop raises another error, as a fault in the error path would.
class axFailingStopSession : public axQuietSession {
public:
	// The flag chooses which kind of error Stop raises inside the outer one.
	explicit axFailingStopSession(bool fatal) : fatal(fatal) {}
	void Stop() override {
		if (fatal) {
			commonLocal.FatalError("inner fatal");
		}
		commonLocal.Error("inner error");
	}

private:
	bool fatal;
};

}

TEST_F(ErrorTest, ErrorsInsideAFatalErrorEndTheProcessAsAFailure) {
	// Without GL the outer error is fatal, and its shutdown path stops the session, which raises
	// the inner error.
	renderSystem = engineRenderer;
	axFailingStopSession innerError(false);
	session = &innerError;
	EXPECT_EXIT(commonLocal.Error("outer"), testing::ExitedWithCode(1), "");
	axFailingStopSession innerFatal(true);
	session = &innerFatal;
	EXPECT_EXIT(commonLocal.Error("outer"), testing::ExitedWithCode(1), "");
	// The test sessions are locals, so the global pointer must leave them before they are
	// destroyed.
	session = sessionLocal;
}
