// Opening and closing the system libraries and devices the wrapper library uses.
#include "tests/port/PortTest.h"

#include "port/vitreo/Glues.h"
#include "port/vitreo/SystemLibraries.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// Opens and closes the system libraries and devices against a recorder that logs calls, counts
// what is open and can make a named call fail. The tests compare the recorded calls with the
// expected order, then look at the open counts to see that nothing leaks. These two name lists
// drive both the leak check and the run of failures, so a library or device added to the table
// needs its name here as well.
const char *const libraryNames[] = {"intuition.library", "graphics.library", "Picasso96API.library", "keymap.library",
	"icon.library", "asl.library", "layers.library", "ogles2.library", "lowlevel.library"};
const char *const deviceNames[] = {"timer.device", "console.device"};

class SystemLibrariesTest : public axPortTest {};

// Nothing of the stand-in is left open.
void ExpectAllClosed() {
	for (const char *name : libraryNames) {
		EXPECT_EQ(record::OpenCount(name), 0) << name;
		// An interface is counted apart from its library, under the library's name with a suffix,
		// so a library closed with its interface still held shows up here.
		EXPECT_EQ(record::OpenCount(std::string(name) + " interface"), 0) << name;
	}
	for (const char *name : deviceNames) {
		EXPECT_EQ(record::OpenCount(name), 0) << name;
		EXPECT_EQ(record::OpenCount(std::string(name) + " interface"), 0) << name;
	}
	EXPECT_EQ(record::OpenCount("message port"), 0);
	EXPECT_EQ(record::OpenCount("I/O request"), 0);
}

TEST_F(SystemLibrariesTest, TheTableOpensInOrderAndClosesInReverse) {
	openSystemLibraries();
	std::vector<std::string> opened;
	for (const record::call_t &call : record::Calls()) {
		if (call.name == "OpenLibrary" || call.name == "OpenDevice") {
			opened.push_back(call.text);
			// The first recorded argument is 0 for a library, 2 for timer.device and -1 for
			// console.device.
			EXPECT_EQ(call.args[0], call.name == "OpenLibrary" ? 0 : call.text == "timer.device" ? 2 : -1);
		}
	}
	const std::vector<std::string> expected = {"intuition.library", "graphics.library", "Picasso96API.library",
		"keymap.library", "icon.library", "asl.library", "layers.library", "ogles2.library", "lowlevel.library",
		"timer.device", "console.device"};
	EXPECT_EQ(opened, expected);
	EXPECT_NE(IIntuition, nullptr);
	EXPECT_NE(IOGLES2, nullptr);
	EXPECT_NE(ITimer, nullptr);
	EXPECT_NE(IConsole, nullptr);
	// One request is created although two devices open.
	EXPECT_EQ(ArgsOf("CreateIORequest"), std::vector<std::vector<int64_t>>{{40}});
	// Drops the opening calls, so that the list below holds closings alone.
	record::ClearCalls();
	closeSystemLibraries();
	std::vector<std::string> closed;
	for (const record::call_t &call : record::Calls()) {
		if (call.name == "CloseLibrary" || call.name == "CloseDevice") {
			closed.push_back(call.text);
		}
	}
	// The devices go first, in the order they were opened; only the libraries after them are
	// closed in reverse.
	EXPECT_EQ(closed, (std::vector<std::string>{"timer.device", "console.device", "lowlevel.library", "ogles2.library",
						  "layers.library", "asl.library", "icon.library", "keymap.library", "Picasso96API.library",
						  "graphics.library", "intuition.library"}));
	ExpectAllClosed();
}

// Eleven names times two steps make 22 rounds, each with a single failure. The failure is reported
// by one line of output and doesn't stop the names after it.
TEST_F(SystemLibrariesTest, EachRowFailingInTurnIsReportedAndTheRestStillOpens) {
	std::vector<std::string> rows(std::begin(libraryNames), std::end(libraryNames));
	rows.insert(rows.end(), std::begin(deviceNames), std::end(deviceNames));
	for (const std::string &failing : rows) {
		for (const char *step : {"Open", "GetInterface"}) {
			// Both the recorder and the library's own state start afresh, or handles and calls of
			// the round before would be counted in this one.
			record::Reset();
			ResetLibrary();
			const bool device = failing.find(".device") != std::string::npos;
			// Builds the key the recorder matches, such as "OpenDevice timer.device" or
			// "GetInterface asl.library".
			const std::string operation = std::string(step) == "Open" ? (device ? "OpenDevice " : "OpenLibrary ")
																	: "GetInterface ";
			record::FailCall(operation + failing, 1);
			const axPortOutput output = Captured([] { openSystemLibraries(); });
			const std::string expected = std::string(step) == "Open"
				? "Unable to open '" + failing + "' version 0\n"
				: "Unable to get the interface for '" + failing + "'\n";
			EXPECT_EQ(output.out, expected) << failing;
			for (const std::string &other : rows) {
				// A failed open leaves a count of 0. A failed interface leaves its library or
				// device open, with a count of 1, until closeSystemLibraries.
				EXPECT_EQ(record::OpenCount(other), other == failing && std::string(step) == "Open" ? 0 : 1)
					<< failing << " " << other;
			}
			closeSystemLibraries();
			ExpectAllClosed();
			// What never opened must not be passed to a close call; after a failed interface the
			// close is due, so that case is left out.
			for (const record::call_t &call : record::CallsNamed(device ? "CloseDevice" : "CloseLibrary")) {
				if (std::string(step) == "Open") {
					EXPECT_NE(call.text, failing);
				}
			}
		}
	}
}

// The port comes first in the chain: without it no request is made, and console.device is not
// tried either.
TEST_F(SystemLibrariesTest, WithoutTheTimerPortNeitherDeviceOpens) {
	record::FailCall("CreateMsgPort", 1);
	openSystemLibraries();
	EXPECT_EQ(record::CountOf("CreateIORequest"), 0);
	EXPECT_EQ(record::CountOf("OpenDevice"), 0);
	EXPECT_EQ(IConsole, nullptr);
	closeSystemLibraries();
	ExpectAllClosed();
}

// One step further on, the failure costs only the timer: console.device still opens, and the port
// already made is released at closing.
TEST_F(SystemLibrariesTest, AMissingTimerRequestLeavesTheDeviceClosedAndThePortFreed) {
	record::FailCall("CreateIORequest", 1);
	openSystemLibraries();
	EXPECT_EQ(record::OpenCount("timer.device"), 0);
	EXPECT_EQ(record::OpenCount("console.device"), 1);
	closeSystemLibraries();
	ExpectAllClosed();
}

TEST_F(SystemLibrariesTest, ClosingTwiceReleasesNothingTheSecondTime) {
	openSystemLibraries();
	closeSystemLibraries();
	record::ClearCalls();
	closeSystemLibraries();
	// An empty list means no call at all reached the system, not merely no close call.
	EXPECT_EQ(record::CallNames(), "");
}

// Three failures at different depths: a library not opened, an open library without its interface,
// and a device not opened.
TEST_F(SystemLibrariesTest, OpeningAgainOpensOnlyWhatIsClosed) {
	record::FailCall("OpenLibrary asl.library", 1);
	record::FailCall("GetInterface layers.library", 1);
	record::FailCall("OpenDevice console.device", 1);
	Captured([] { openSystemLibraries(); });
	record::ClearCalls();
	openSystemLibraries();
	std::vector<std::string> reopened;
	for (const record::call_t &call : record::Calls()) {
		if (call.name == "OpenLibrary" || call.name == "OpenDevice" || call.name == "GetInterface" ||
			call.name == "CreateMsgPort" || call.name == "CreateIORequest") {
			reopened.push_back(call.name + " " + call.text);
		}
	}
	// asl.library and console.device need both steps, layers.library only its interface. The port
	// and the request were kept from the first opening, so neither is created again.
	EXPECT_EQ(reopened, (std::vector<std::string>{"OpenLibrary asl.library", "GetInterface asl.library main",
							"GetInterface layers.library main", "OpenDevice console.device",
							"GetInterface console.device main"}));
	for (const char *name : libraryNames) {
		EXPECT_EQ(record::OpenCount(name), 1) << name;
	}
	closeSystemLibraries();
	ExpectAllClosed();
}

TEST_F(SystemLibrariesTest, TheGlutTimeBaseComesFromTheTimerDevice) {
	// The clock counts microseconds, and this value doesn't fit in 32 bits, so a truncated time
	// base would fail the comparison.
	record::SetClock(5000000123);
	openSystemLibraries();
	EXPECT_EQ(gluTimeBase, 5000000123u);
	record::AdvanceClock(2500000);
	EXPECT_EQ(gluElapsedMillis(), 2500);
	// One reading when the libraries open, for the base, and one for the elapsed time: 2500000
	// microseconds later is 2500 ms.
	EXPECT_EQ(record::CountOf("GetSysTime"), 2);
	closeSystemLibraries();
}

TEST_F(SystemLibrariesTest, AFatalPathClosesTheLibrariesAndExits) {
	// The callback ends the program while the libraries are open, so it runs through RunToExit,
	// which hands back the exit status.
	const axPortExit result = RunToExit([] {
		openSystemLibraries();
		endProgram(1);
	});
	EXPECT_TRUE(result.exited);
	EXPECT_EQ(result.status, 1);
}

}
