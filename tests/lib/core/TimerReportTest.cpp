// The timing report's table of entries and their total.
#include "lib/core/TimerReport.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingCommon.h"

namespace {

// Takes one report through three stages, filled, Reset and Clear, and compares the whole printed
// text after each. Names match without regard to case, so 1000 ms for "a" and 500 ms for "A" print
// as 1.50 seconds, and empty or null names add no entry. Reset zeroes the times but keeps the
// entries, while Clear drops the entries and the name.
TEST(TimerReport, PrintsEachEntryAndTheTotal) {
	axCommonRecording common;
	axTimerReport report;
	report.SetReportName("t");
	report.AddTime("a", axTimer(1000));
	report.AddTime("b", axTimer(250));
	report.AddTime("A", axTimer(500));
	report.AddTime("", axTimer(99));
	report.AddTime(nullptr, axTimer(99));
	EXPECT_EQ(report.Num(), 2);
	report.PrintReport();
	EXPECT_EQ(common->printed,
		"Timing Report for t\n"
		"-------------------------------\n"
		"a consumed  1.50 seconds\n"
		"b consumed  0.25 seconds\n"
		"Total time for report t was  1.75\n\n");

	common->Clear();
	report.Reset();
	report.SetReportName(nullptr);
	// Index 2 shows that a and b kept their places through Reset.
	EXPECT_EQ(report.AddReport("c"), 2);
	EXPECT_EQ(report.AddReport(""), -1);
	report.PrintReport();
	EXPECT_EQ(common->printed,
		"Timing Report for Timer Report\n"
		"-------------------------------\n"
		"a consumed  0.00 seconds\n"
		"b consumed  0.00 seconds\n"
		"c consumed  0.00 seconds\n"
		"Total time for report Timer Report was  0.00\n\n");

	common->Clear();
	report.Clear();
	report.PrintReport();
	EXPECT_EQ(common->printed, "Timing Report for \n-------------------------------\nTotal time for report  was  0.00\n\n");
}

}
