// The event loop: its ring of events and recording and replaying journals.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "framework/EventLoop.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/KeyInput.h"
#include "framework/session/Session.h"
#include "lib/core/Heap.h"
#include "tests/support/GameTree.h"
#include "tests/framework/EngineTest.h"
#include "tests/support/QuietSession.h"

namespace {

// A session that keeps the events it is offered.
class axEventSession : public axQuietSession {
public:
	bool ProcessEvent(const sysEvent_t *event) override {
		types.push_back(event->type);
		keyWasDown = axKeyInput::IsDown(event->value);
		return false;
	}

	std::vector<int> types;
	bool keyWasDown = false;
};

sysEvent_t ConsoleEvent(const char *text) {
	const int length = static_cast<int>(std::strlen(text)) + 1;
	char *data = static_cast<char *>(Mem_Alloc(length));
	std::memcpy(data, text, length);
	return {SE_CONSOLE, 0, 0, length, data};
}

class EventLoopTest : public axEngineTest {
protected:
	void SetUp() override {
		session = &events;
		axKeyInput::Init();
	}
	void TearDown() override {
		session = sessionLocal;
		while (true) {
			sysEvent_t event = eventLoop->NextEvent();
			Mem_Free(event.data);
			if (event.type == SE_NONE) {
				break;
			}
		}
	}
	axEventSession events;
};

// A save path of its own, where the journal files are written and read.
class JournalTest : public EventLoopTest {
protected:
	void SetUp() override {
		EventLoopTest::SetUp();
		char pattern[] = "/tmp/vorn3-journal-XXXXXX";
		dir = mkdtemp(pattern);
		cvarSystem->SetCVarString("fs_savepath", dir.c_str());
		cvarSystem->SetCVarString("fs_basepath", dir.c_str());
		cvarSystem->SetCVarString("fs_configpath", dir.c_str());
		WriteDefaultConfig(dir);
		fileSystem->Init();
		// The file system runs its download thread, which a forked child could not join.
		GTEST_FLAG_SET(death_test_style, "threadsafe");
	}
	void TearDown() override {
		eventLoop->Shutdown();
		cvarSystem->SetCVarInteger("com_journal", 0);
		fileSystem->Shutdown(false);
		std::system(("rm -rf " + dir).c_str());
		EventLoopTest::TearDown();
	}
	// Starts the event loop recording (1) or replaying (2).
	static void StartJournal(int level) {
		eventLoop->Shutdown();
		cvarSystem->SetCVarInteger("com_journal", level);
		eventLoop->Init();
	}
	// Writes a configuration file below the base path; returns its path.
	std::string WriteConfig(const char *name, const char *text) {
		const std::string path = fileSystem->BuildOSPath(dir.c_str(), "base", name);
		fileSystem->CreateOSPath(path.c_str());
		FILE *file = std::fopen(path.c_str(), "wb");
		std::fputs(text, file);
		std::fclose(file);
		return path;
	}
	// Writes a journal file of raw bytes and starts replaying it.
	void Replay(const std::vector<int32_t> &words, const std::string &tail = "") {
		eventLoop->Shutdown();
		const char *path = fileSystem->RelativePathToOSPath("journal.dat");
		fileSystem->CreateOSPath(path);
		FILE *file = std::fopen(path, "wb");
		std::fwrite(words.data(), 4, words.size(), file);
		std::fwrite(tail.data(), 1, tail.size(), file);
		std::fclose(file);
		file = std::fopen(fileSystem->RelativePathToOSPath("journaldata.dat"), "wb");
		std::fclose(file);
		StartJournal(2);
	}
	std::string dir;
};

}

TEST_F(EventLoopTest, KeysReachTheKeyTableFirstAndConsoleLinesTheBuffer) {
	Com_PushEvent({SE_KEY, 'a', 1, 0, nullptr});
	Com_PushEvent(ConsoleEvent("set e2e_event 7"));
	Com_PushEvent({SE_CHAR, 'a', 0, 0, nullptr});
	eventLoop->RunEventLoop(true);
	EXPECT_EQ(events.types, (std::vector<int>{SE_KEY, SE_CHAR}));
	EXPECT_TRUE(events.keyWasDown);
	// The line was buffered with its own line end and ran on the loop's last pass.
	EXPECT_STREQ(cvarSystem->GetCVarString("e2e_event"), "7");
}

TEST_F(EventLoopTest, AFullRingDropsTheOldestAndWarnsOnce) {
	const std::string printed = Captured([] {
		for (int i = 1; i <= 66; i++) {
			Com_PushEvent(ConsoleEvent(std::to_string(i).c_str()));
		}
	});
	EXPECT_EQ(printed, "WARNING: Com_PushEvent overflow\n");
	sysEvent_t first = eventLoop->NextEvent();
	EXPECT_STREQ(static_cast<const char *>(first.data), "3");
	Mem_Free(first.data);
}

TEST_F(JournalTest, RecordsAreWrittenFieldByFieldAndReplayed) {
	StartJournal(1);
	ASSERT_EQ(eventLoop->JournalLevel(), 1);
	// No platform events here: the pass records its closing empty event.
	EXPECT_EQ(eventLoop->GetRealEvent().type, SE_NONE);
	eventLoop->Shutdown();

	FILE *file = std::fopen(fileSystem->RelativePathToOSPath("journal.dat"), "rb");
	ASSERT_NE(file, nullptr);
	int32_t record[6] = {};
	EXPECT_EQ(std::fread(record, 1, sizeof(record), file), static_cast<size_t>(axEventLoop::JOURNAL_RECORD_SIZE));
	std::fclose(file);
	EXPECT_EQ(record[0], SE_NONE);
	EXPECT_EQ(record[3], 0);

	Replay({SE_CONSOLE, 0, 0, 6, 0x12345678}, std::string("quit!\0", 6));
	sysEvent_t event = eventLoop->GetRealEvent();
	EXPECT_EQ(event.type, SE_CONSOLE);
	EXPECT_STREQ(static_cast<const char *>(event.data), "quit!");
	Mem_Free(event.data);
}

TEST_F(JournalTest, AReplayedLineIsEndedInsideItsBlock) {
	Replay({SE_CONSOLE, 0, 0, 4, 0}, "abcd");
	sysEvent_t event = eventLoop->GetRealEvent();
	EXPECT_STREQ(static_cast<const char *>(event.data), "abc");
	Mem_Free(event.data);
}

TEST_F(JournalTest, ALengthBeyondTheFileIsAnErrorNotAnAllocation) {
	Replay({SE_CONSOLE, 0, 0, 0x7fffffff, 0}, "x");
	EXPECT_EXIT(eventLoop->GetRealEvent(), testing::ExitedWithCode(1), "");
	Replay({SE_KEY, 0, 0});
	EXPECT_EXIT(eventLoop->GetRealEvent(), testing::ExitedWithCode(1), "");
	// A console line without even its end is forged: no text to buffer.
	Replay({SE_CONSOLE, 0, 0, 0, 0});
	EXPECT_EXIT(eventLoop->GetRealEvent(), testing::ExitedWithCode(1), "");
	Replay({SE_KEY, 'a', 1, -4, 0});
	EXPECT_EXIT(eventLoop->GetRealEvent(), testing::ExitedWithCode(1), "");
}

TEST_F(JournalTest, OnlyAConsoleLineKeepsTheDataOfItsRecord) {
	// Forged blocks on records that carry none: the empty event that ends
	// a pass used to return its block to no one.
	const auto record = [](int32_t type, int32_t length) {
		const int32_t words[5] = {type, 0, 0, length, 0};
		return std::string(reinterpret_cast<const char *>(words), sizeof(words));
	};
	const std::string block(17, 'x');
	Replay({SE_KEY, 'a', 1, 17, 0}, block + record(SE_NONE, 17) + block + record(SE_CONSOLE, 3) + std::string("ab\0", 3));
	for (int type : {SE_KEY, SE_NONE}) {
		sysEvent_t event = eventLoop->GetRealEvent();
		EXPECT_EQ(event.type, type);
		EXPECT_EQ(event.dataLength, 0);
		EXPECT_EQ(event.data, nullptr);
		Mem_Free(event.data);
	}
	// The records after them are read in step.
	sysEvent_t line = eventLoop->GetRealEvent();
	EXPECT_EQ(line.type, SE_CONSOLE);
	EXPECT_STREQ(static_cast<const char *>(line.data), "ab");
	Mem_Free(line.data);
}

TEST_F(JournalTest, TheLevelIsFixedWhenTheLoopStarts) {
	eventLoop->Init();
	ASSERT_EQ(eventLoop->JournalLevel(), 0);
	// Set at run time, the variable reaches no journal that was never opened.
	for (const char *level : {"1", "2"}) {
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, (std::string("set com_journal ") + level).c_str());
		EXPECT_EQ(eventLoop->JournalLevel(), 0);
		EXPECT_EQ(eventLoop->GetRealEvent().type, SE_NONE);
		void *buffer = nullptr;
		EXPECT_EQ(fileSystem->ReadFile("missing.cfg", &buffer), -1);
	}
}

TEST_F(JournalTest, ConfigurationFilesComeFromTheJournalData) {
	StartJournal(1);
	const std::string path = WriteConfig("a.cfg", "echo a");
	void *buffer = nullptr;
	EXPECT_EQ(fileSystem->ReadFile("a.cfg", &buffer), 6);
	fileSystem->FreeFile(buffer);

	std::remove(path.c_str());
	StartJournal(2);
	EXPECT_EQ(fileSystem->ReadFile("a.cfg", &buffer), 6);
	EXPECT_STREQ(static_cast<const char *>(buffer), "echo a");
	fileSystem->FreeFile(buffer);
	// The data ran out: the next configuration file is missing.
	EXPECT_EQ(fileSystem->ReadFile("b.cfg", &buffer), -1);
	EXPECT_EQ(buffer, nullptr);
}

TEST_F(JournalTest, AMissingConfigurationFileIsRecordedInItsPlace) {
	StartJournal(1);
	const std::string path = WriteConfig("b.cfg", "echo b");
	void *buffer = nullptr;
	EXPECT_EQ(fileSystem->ReadFile("a.cfg", &buffer), -1);
	EXPECT_EQ(fileSystem->ReadFile("b.cfg", &buffer), 6);
	fileSystem->FreeFile(buffer);

	// Replayed, the missing file is missing again and the next one follows.
	std::remove(path.c_str());
	StartJournal(2);
	EXPECT_EQ(fileSystem->ReadFile("a.cfg", &buffer), -1);
	EXPECT_EQ(buffer, nullptr);
	ASSERT_EQ(fileSystem->ReadFile("b.cfg", &buffer), 6);
	EXPECT_STREQ(static_cast<const char *>(buffer), "echo b");
	fileSystem->FreeFile(buffer);
}
