// The wrapper library's timers: the idle step, firing order, time queries and frame rates.
#include "tests/port/PortTest.h"

#include "port/vitreo/Glues.h"
#include "port/vitreo/LibClock.h"
#include "port/vitreo/LibTimers.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Drives the two timer lists, EGL and GLUT, with a clock that the tests set or advance in
// microseconds while the timers count in milliseconds. A test adds timers, moves the clock and
// calls a processing step, then looks at the callbacks fired, the redraw flags and the sleeps
// recorded. A step handles at most one due timer and sleeps when none is due. The lists and flags
// are globals, so tests set the flags they depend on and the teardown empties both lists.
class TimersTest : public axPortTest {
protected:
	void TearDown() override {
		freeTimerList(&timerList);
		freeTimerList(&gluTimerList);
		axPortTest::TearDown();
	}
};

// The callback receives only an integer, so its results are gathered in a global that each test
// using it clears first.
std::vector<int32_t> fired;

void Record(int32_t value) {
	fired.push_back(value);
}

TEST_F(TimersTest, WithoutTimersTheIdleStepSleepsOnlyWhileNoRedrawIsPending) {
	ESanimate = 1;
	idleStep();
	EXPECT_EQ(record::CountOf("MicroSleep"), 0);
	ESanimate = 0;
	idleStep();
	EXPECT_EQ(ArgsOf("MicroSleep"), (std::vector<std::vector<int64_t>>{{10}}));
}

TEST_F(TimersTest, OfTwoOverdueTimersTheOneNearerTheTailFiresFirstOnePerStep) {
	fired.clear();
	addTimer(nullptr, 10, Record, 1);
	addTimer(nullptr, 20, Record, 2);
	EXPECT_EQ(_initEGLtimer, 1);
	// 50 ms makes both timers overdue, yet the first step fires only one.
	record::AdvanceClock(50000);
	processTimers();
	EXPECT_EQ(fired, std::vector<int32_t>{1});
	processTimers();
	EXPECT_EQ(fired, (std::vector<int32_t>{1, 2}));
	EXPECT_EQ(timerList, nullptr);
}

TEST_F(TimersTest, ARepeatingTimerWithoutCallbackSetsTheRedrawAndStays) {
	setRedrawInterval(40);
	ESanimate = 0;
	record::AdvanceClock(41000);
	processTimers();
	EXPECT_EQ(ESanimate, 1);
	ASSERT_NE(timerList, nullptr);
	// Rearmed from the present, not from the missed time: at 41 ms the next is due at 81, not 80.
	EXPECT_EQ(timerList->due, wallClockMillis() + 40);
	EXPECT_EQ(record::CountOf("MicroSleep"), 0);
}

TEST_F(TimersTest, WithNothingDueTheStepSleepsUntilTheEarliestTimerAtMostASecond) {
	ESanimate = 0;
	addTimer(nullptr, 250, Record, 1);
	processTimers();
	EXPECT_EQ(ArgsOf("MicroSleep"), (std::vector<std::vector<int64_t>>{{250000}}));
	record::ClearCalls();
	// The 250 ms timer would still be the earliest and hide the one-second limit.
	freeTimerList(&timerList);
	addTimer(nullptr, 5000, Record, 1);
	processTimers();
	EXPECT_EQ(ArgsOf("MicroSleep"), (std::vector<std::vector<int64_t>>{{1000000}}));
}

TEST_F(TimersTest, TimeQueriesAndTheirCodes) {
	// Past 2^31 milliseconds of uptime: the query is cut to 32 bits, the
	// timers are not.
	record::SetClock(uint64_t(3000000) * 1000000 + 7000);
	EXPECT_EQ(wallClockMillis(), int64_t(3000000007));
	// 3000000007 is above the 32-bit signed range and comes out as -1294967289.
	EXPECT_EQ(queryTimeMs(700), static_cast<int32_t>(static_cast<uint32_t>(3000000007u)));
	EXPECT_EQ(queryTimeMs(701), 0);
	EXPECT_EQ(queryTimeMs(0), 0);
	EXPECT_EQ(wallClockMicros(), uint64_t(3000000007000));
	EXPECT_DOUBLE_EQ(wallClockSeconds(), 3000000.007);
	fired.clear();
	addTimer(nullptr, 100, Record, 5);
	record::AdvanceClock(101000);
	processTimers();
	EXPECT_EQ(fired, std::vector<int32_t>{5});
}

TEST_F(TimersTest, TheEClockTakesItsHighWordTimesTwoToTheThirtyTwoLessOne) {
	EXPECT_EQ(elapsedEClockSeconds(), 0.0);
	Captured([] { openSystemLibraries(); });
	// High word 5, low word 0, so the result shows the weight of the high word alone.
	record::SetClock(uint64_t(5) << 32);
	const double expected = 5 * 4294967295.0 / record::ECLOCK_FREQUENCY;
	EXPECT_DOUBLE_EQ(elapsedEClockSeconds(), expected);
	closeSystemLibraries();
}

TEST_F(TimersTest, TheFrameRateTimersRearmAtTheirRateAndASecondForNone) {
	const struct {
		int32_t rate;
		int64_t interval;
	} cases[] = {{50, 20}, {0, 1000}, {-3, 1000}, {1, 1000}, {2000, 0}};
	for (const auto &c : cases) {
		freeTimerList(&timerList);
		freeTimerList(&gluTimerList);
		setEglFrameRate(c.rate);
		setGluFrameRate(c.rate);
		ESanimate = 0;
		animate = 0;
		eglFpsTimer(7);
		gluFpsTimer(7);
		ASSERT_NE(timerList, nullptr);
		ASSERT_NE(gluTimerList, nullptr);
		EXPECT_EQ(timerList->due - wallClockMillis(), c.interval) << c.rate;
		EXPECT_EQ(gluTimerList->due - gluElapsedMillis(), c.interval) << c.rate;
		// The timer adds itself again with its value raised by one, 7 to 8.
		EXPECT_EQ(timerList->value, 8);
		EXPECT_EQ(timerList->callback, eglFpsTimer);
		EXPECT_EQ(gluTimerList->callback, gluFpsTimer);
		EXPECT_EQ(ESanimate, 1);
		EXPECT_EQ(animate, 1);
		EXPECT_EQ(_initEGLtimer, 1);
		EXPECT_EQ(_initGLUtimer, 1);
	}
}

// The character follows the next value modulo five: 4 and 9 lead to 5 and 10, both remainder 0,
// and print the same bar.
TEST_F(TimersTest, TheSpinnerTurnsWithTheValueWhileDebugging) {
	egldebug = 1;
	gludebug = 1;
	const axPortOutput output = Captured([] {
		for (int32_t value : {0, 1, 2, 3, 4, -3, 2147483647}) {
			eglFpsTimer(value);
		}
		gluFpsTimer(9);
	});
	// Negative values count from the end; the value after INT32_MAX wraps.
	EXPECT_EQ(output.out, "/-~\\|~-|");
}

TEST_F(TimersTest, ATimerThatCannotBeAllocatedIsNotAdded) {
	record::FailCall("AllocVecTags", 1);
	addTimer(nullptr, 10, Record, 1);
	EXPECT_EQ(timerList, nullptr);
	// The flag is set even though the allocation failed and the list stayed empty.
	EXPECT_EQ(_initEGLtimer, 1);
}

TEST_F(TimersTest, GlutTimersDueTogetherFireInTheOrderAdded) {
	fired.clear();
	addGluTimer(nullptr, 30, Record, 1);
	addGluTimer(nullptr, 30, Record, 2);
	addGluTimer(nullptr, 30, Record, 3);
	record::AdvanceClock(31000);
	// One timer fires per pass, so three equal timers take three passes.
	for (int pass = 0; pass < 3; pass++) {
		processGluTimers();
	}
	EXPECT_EQ(fired, (std::vector<int32_t>{1, 2, 3}));
	// A pending redraw would suppress the sleep expected from the empty list.
	animate = 0;
	record::ClearCalls();
	processGluTimers();
	EXPECT_EQ(ArgsOf("MicroSleep"), (std::vector<std::vector<int64_t>>{{10}}));
	setGluRedrawInterval(15);
	record::AdvanceClock(16000);
	processGluTimers();
	EXPECT_EQ(animate, 1);
}

}
