// The system object: time stamps, languages, synthesised events, modules and started programs.
#include "platform/Sys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/KeyInput.h"
#include "framework/Common.h"
#include "platform/Process.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The system object with the variable system up for sys_lang; times are
// read in UTC so that the local calendar is known.
class SysTest : public testing::Test {
protected:
	// Runs once before the first test of the suite, and nothing here takes the systems down again,
	// so they stay up from test to test. The guard skips the start when something earlier in the
	// same program has already initialised the variable system.
	static void SetUpTestSuite() {
		setenv("TZ", "UTC", 1);
		// setenv changes only the environment; tzset makes the C library take the zone over from
		// it.
		tzset();
		if (!cvarSystem->IsInitialized()) {
			cmdSystem->Init();
			cvarSystem->Init();
			axCVar::RegisterPending();
		}
	}
	// The variable outlives a test, and the time stamp test ends with it at "french".
	void TearDown() override { cvarSystem->SetCVarString("sys_lang", "english"); }

	// Seconds since the epoch of a UTC calendar time.
	static int64_t At(int year, int month, int day, int hour, int minute) {
		struct tm t = {};
		// The tm fields count years from 1900 and months from 0: 7 March 2024 is stored as 124, 2
		// and 7.
		t.tm_year = year - 1900;
		t.tm_mon = month - 1;
		t.tm_mday = day;
		t.tm_hour = hour;
		t.tm_min = minute;
		return static_cast<int64_t>(timegm(&t));
	}
};

TEST_F(SysTest, EnglishTimeStampsAreMonthFirstOnATwelveHourClock) {
	// The cases sit on the turns of the twelve-hour clock: 12:30 keeps its 12 and is pm, while
	// 00:10 becomes 12:10am. Three spellings of "english" expect one layout, so letter case must
	// not matter. German and French expect the day first and 24 hours.
	const struct {
		const char *language;
		int hour, minute;
		const char *expected;
	} cases[] = {
		{"english", 21, 5, "03/07/2024\t09:05pm"},
		{"ENGLISH", 13, 0, "03/07/2024\t01:00pm"},
		{"English", 12, 30, "03/07/2024\t12:30pm"},
		{"english", 0, 10, "03/07/2024\t12:10am"},
		{"english", 1, 0, "03/07/2024\t01:00am"},
		{"german", 21, 5, "07/03/2024\t21:05"},
		{"french", 0, 10, "07/03/2024\t00:10"},
	};
	for (const auto &c : cases) {
		cvarSystem->SetCVarString("sys_lang", c.language);
		EXPECT_STREQ(Sys_TimeStampToStr(At(2024, 3, 7, c.hour, c.minute)), c.expected) << c.language << " " << c.hour;
	}
}

TEST_F(SysTest, TheLanguageCompletesToItsTenNames) {
	std::string offered;
	// A static can be used in a lambda without captures, so the callback reaches the local string
	// through this pointer. It is assigned in a statement of its own because an initialiser would
	// run only on the first pass.
	static std::string *out;
	out = &offered;
	cvarSystem->ArgCompletion("sys_lang ", [](const char *candidate) {
		*out += candidate;
		*out += ";";
	});
	EXPECT_EQ(offered, "sys_lang english;sys_lang spanish;sys_lang italian;sys_lang german;sys_lang french;"
					   "sys_lang russian;sys_lang polish;sys_lang korean;sys_lang japanese;sys_lang chinese;");
}

TEST_F(SysTest, MouseAndJoystickEventsAreSynthesised) {
	const sysEvent_t button = sys->MakeMouseButtonEvent(3, true);
	EXPECT_EQ(button.type, SE_KEY);
	EXPECT_EQ(button.value, 189);
	EXPECT_EQ(button.value2, 1);
	EXPECT_EQ(sys->MakeMouseButtonEvent(1, false).value, K_MOUSE1);
	const sysEvent_t move = sys->MakeMouseMoveEvent(-4, 7);
	EXPECT_EQ(move.type, SE_MOUSE);
	EXPECT_EQ(move.value, -4);
	EXPECT_EQ(move.value2, 7);
	const sysEvent_t axis = sys->MakeJoystickAxisEvent(2, -300);
	EXPECT_EQ(axis.type, SE_JOYSTICK_AXIS);
	EXPECT_EQ(axis.value, 2);
	EXPECT_EQ(axis.value2, -300);
	EXPECT_EQ(axis.dataLength, 0);
	EXPECT_EQ(axis.data, nullptr);
}

TEST_F(SysTest, ModulesAreNeverLoadedAndTheirNamesAreCut) {
	EXPECT_EQ(sys->DLL_Load("game"), 0);
	EXPECT_EQ(sys->DLL_GetProcAddress(0, "GetGameAPI"), nullptr);
	sys->DLL_Unload(0);
	sys->DLL_Unload(1234);
	// Eight bytes hold "game.so" and its closing zero exactly. "gamex86" already fills the seven
	// characters, so nothing of the ending fits behind it.
	char name[8];
	sys->DLL_GetFileName("game", name, sizeof(name));
	EXPECT_STREQ(name, "game.so");
	sys->DLL_GetFileName("gamex86", name, sizeof(name));
	EXPECT_STREQ(name, "gamex86");
}

TEST_F(SysTest, TheStateSlotsReportNothing) {
	EXPECT_STREQ(sys->GetProcessorString(), "generic");
	EXPECT_STREQ(sys->GetStateText(), "");
	EXPECT_TRUE(sys->IsStateClear());
	int block = 0;
	EXPECT_TRUE(sys->AcquireMemoryRange(&block, sizeof(block)));
	EXPECT_TRUE(sys->ReleaseMemoryRange(&block, sizeof(block)));
}

// A program started with an argument from outside gets it as one argument,
// and no shell reads it: the command after the ";" never runs.
TEST_F(SysTest, AProgramGetsItsArgumentWholeAndNoShellReadsIt) {
	// mkdtemp writes the folder's real name over the X's, so this must be a writable array.
	char folder[] = "/tmp/vorn3-program-XXXXXX";
	ASSERT_TRUE(mkdtemp(folder));
	const std::string dir = folder;
	const std::string program = dir + "/opener";
	{
		std::ofstream script(program);
		// Writes the argument count and the first argument, one per line. The record gets its
		// final name by mv only when it is complete, so the wait below can't open a half-written
		// one. The enclosing block closes the stream before the program is started.
		script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n";
	}
	// Not executable yet: refused.
	EXPECT_FALSE(Sys_StartProgram(program.c_str(), "http://127.0.0.1/", false));
	ASSERT_EQ(chmod(program.c_str(), 0700), 0);
	// A shell reading this text would act on the ";" or the "$(...)" and create y or z, or stumble
	// over the unpaired quote.
	const std::string argument = "http://127.0.0.1/x;touch " + dir + "/y $(touch " + dir + "/z) 'q";
	ASSERT_TRUE(Sys_StartProgram(program.c_str(), argument.c_str(), false));
	// The program runs detached: its record appears when it is done.
	std::ifstream args;
	// Waits at most 3000 times 10 milliseconds, about 30 seconds, and goes on as soon as the
	// record opens.
	for (int i = 0; i < 3000 && !args.is_open(); i++) {
		args.open(program + ".args");
		if (!args.is_open()) {
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
	}
	ASSERT_TRUE(args.is_open());
	std::stringstream text;
	text << args.rdbuf();
	EXPECT_EQ(text.str(), "1\n" + argument + "\n");
	EXPECT_NE(access((dir + "/y").c_str(), F_OK), 0);
	EXPECT_NE(access((dir + "/z").c_str(), F_OK), 0);
	EXPECT_FALSE(Sys_StartProgram((dir + "/none").c_str(), "x", false));
	// rmdir removes only an empty folder, so both files go first; the .tmp file is already gone
	// through the rename.
	for (const char *name : {"/opener", "/opener.args"}) {
		std::remove((dir + name).c_str());
	}
	rmdir(folder);
}

// Only the web is opened: another scheme is refused before any script is looked for.
TEST_F(SysTest, AnAddressOutsideTheWebIsNotOpened) {
	axCommonRecording recording;
	axCommon *const engineCommon = common;
	// Messages go to the recording while the pointer is swapped. It is put back before the
	// comparison, so a failed expectation can't leave it behind.
	common = &*recording;
	sys->OpenURL("file:///etc/passwd", false);
	sys->OpenURL("/bin/sh", true);
	common = engineCommon;
	EXPECT_EQ(recording->printed,
		"Open URL: file:///etc/passwd\n"
		"OpenURL 'file:///etc/passwd' refused: only http:// and https:// addresses are opened\n"
		"Open URL: /bin/sh\n"
		"OpenURL '/bin/sh' refused: only http:// and https:// addresses are opened\n");
}

}
