// Threads: their table, names, triggers and nesting critical sections.
#include <gtest/gtest.h>

#include <SDL.h>
#include <atomic>

#include "platform/Threads.h"

namespace {

// Gives each test a freshly initialised thread table.
class ThreadsTest : public testing::Test {
protected:
	void SetUp() override { Sys_InitThreads(); }
	void TearDown() override { Sys_ShutdownThreads(); }
};

// The flag is stored before the trigger, so a waiter woken by the trigger finds it true. The delay
// gives the main thread time to reach its wait first.
int TriggerLater(void *parm) {
	SDL_Delay(20);
	static_cast<std::atomic<bool> *>(parm)->store(true);
	Sys_TriggerEvent(2);
	return 0;
}

int WaitForRelease(void *parm) {
	while (!static_cast<std::atomic<bool> *>(parm)->load()) {
		SDL_Delay(1);
	}
	return 0;
}

// Plain variables are enough: the tests read them only after the writing thread has been joined.
const char *nameSeen;
int positionSeen;

int AskName(void *) {
	nameSeen = Sys_GetThreadName(&positionSeen);
	return 0;
}

}

// Goes without the fixture, so this test never calls Sys_InitThreads.
TEST(ThreadsBeforeInit, EveryThreadCountsAsMain) {
	EXPECT_TRUE(Sys_IsMainThread());
}

TEST_F(ThreadsTest, TheEngineRunsOnTheFirstThreadSoNoMainThreadHandleIsKept) {
	EXPECT_TRUE(Sys_IsMainThread());
	EXPECT_EQ(Sys_MainThreadHandle(), nullptr);
}

TEST_F(ThreadsTest, ATriggerBeforeTheWaitIsKeptButOnlyOnce) {
	Sys_TriggerEvent(2);
	Sys_TriggerEvent(2);
	Sys_WaitForEvent(2);

	// The second trigger was not counted: this wait blocks until the thread triggers.
	std::atomic<bool> triggered(false);
	sysThreadInfo_t info = {};
	Sys_CreateThread(TriggerLater, &triggered, info, "trigger");
	// Had the second trigger been counted, this wait would return at once, about 20 milliseconds
	// before the flag is set.
	Sys_WaitForEvent(2);
	EXPECT_TRUE(triggered.load());
	Sys_DestroyThread(info);
	EXPECT_EQ(info.threadHandle, nullptr);
	EXPECT_EQ(info.name, nullptr);
}

TEST_F(ThreadsTest, TheTableHoldsTenThreadsAndAnEleventhRunsUnnamed) {
	std::atomic<bool> release(false);
	sysThreadInfo_t threads[MAX_THREADS];
	for (sysThreadInfo_t &info : threads) {
		Sys_CreateThread(WaitForRelease, &release, info, "waiter");
	}
	sysThreadInfo_t extra = {};
	Sys_CreateThread(AskName, nullptr, extra, "extra");
	// SDL_WaitThread joins the thread and frees its handle, so extra must not go to
	// Sys_DestroyThread afterwards.
	SDL_WaitThread(extra.threadHandle, nullptr);
	EXPECT_STREQ(nameSeen, "main");
	EXPECT_EQ(positionSeen, -1);

	int position = 7;
	EXPECT_STREQ(Sys_GetThreadName(&position), "main");
	EXPECT_EQ(position, -1);
	EXPECT_STREQ(Sys_GetThreadName(nullptr), "main");
	EXPECT_TRUE(Sys_IsMainThread());

	// The waiters loop until this is set; destroying them first would wait for ever on the join.
	release = true;
	for (sysThreadInfo_t &info : threads) {
		Sys_DestroyThread(info);
	}
}

TEST_F(ThreadsTest, ARegisteredThreadKnowsItsNameAndPosition) {
	sysThreadInfo_t info = {};
	nameSeen = nullptr;
	Sys_CreateThread(AskName, nullptr, info, "asker");
	// Destroying joins; the name was read while the thread was registered.
	Sys_DestroyThread(info);
	EXPECT_STREQ(nameSeen, "asker");
	// The fixture's table starts empty, so the first thread takes position 0.
	EXPECT_EQ(positionSeen, 0);

	// A record that is not in the table is still joined and cleared.
	sysThreadInfo_t loose = {};
	Sys_DestroyThread(loose);
	EXPECT_EQ(loose.threadId, 0u);
}

TEST_F(ThreadsTest, CriticalSectionsNestAcrossIndices) {
	// The sections are left in the reverse order of entering. No result is checked: a section that
	// blocked would hang the test.
	Sys_EnterCriticalSection(0);
	Sys_EnterCriticalSection(2);
	Sys_LeaveCriticalSection(2);
	Sys_LeaveCriticalSection(0);
	const uint32_t before = Sys_Milliseconds();
	Sys_Sleep(2);
	EXPECT_GE(Sys_Milliseconds(), before);
}
