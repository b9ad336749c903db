// The announcer's words in turn: each a second at least after the one
// before, those that come sooner held in order.
#include "game/AnnouncerQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/NullSound.h"

namespace {

// A sound world that keeps what it is given to play straight, by name; each
// on every channel (-1), which stops whatever played before.
class axDirectSoundWorld : public axNullSoundWorld {
public:
	void PlayShaderDirectly(const char *shader, int channel) override {
		EXPECT_EQ(channel, -1) << shader;
		played.push_back(shader);
	}

	std::vector<std::string> played;
};

// A frame that reads the countdown's three words at once, as a client
// whose frames come seconds apart does: the first plays, and the others
// each a second after the one before.
TEST(AnnouncerQueueTest, WordsReadTogetherArePlayedInTurn) {
	axAnnouncerQueue queue;
	axDirectSoundWorld world;
	for (const char *word : {"three", "two", "one"}) {
		queue.Play(&world, word, 5000);
	}
	EXPECT_EQ(world.played, (std::vector<std::string>{"three"}));
	EXPECT_EQ(queue.Held(), 2);
	const struct {
		int now;
		std::vector<std::string> played;
	} frames[] = {
		{5016, {"three"}},
		{5999, {"three"}},
		{6000, {"three", "two"}},
		{6500, {"three", "two"}},
		{7000, {"three", "two", "one"}},
		{9000, {"three", "two", "one"}},
	};
	for (const auto &frame : frames) {
		queue.PlayDue(&world, frame.now);
		EXPECT_EQ(world.played, frame.played) << frame.now;
	}
	// Its turn long come, a word plays at once; the next, sooner, waits.
	queue.Play(&world, "fight", 9000);
	queue.Play(&world, "you win", 9400);
	EXPECT_EQ(world.played.back(), "fight");
	EXPECT_EQ(queue.Held(), 1);
}

// A clock gone back (a new level's) starts the turns again; clearing drops
// the words held; a word beyond those held is dropped, the ones held kept.
TEST(AnnouncerQueueTest, ABackwardClockClearingAndAFullQueue) {
	axAnnouncerQueue queue;
	axDirectSoundWorld world;
	queue.Play(&world, "three", 90000);
	queue.Play(&world, "two", 90000);
	queue.PlayDue(&world, 16);
	EXPECT_EQ(world.played, (std::vector<std::string>{"three", "two"}));

	queue.Play(&world, "one", 40);
	queue.Clear();
	EXPECT_EQ(queue.Held(), 0);
	queue.Play(&world, "fight", 50);
	EXPECT_EQ(world.played.back(), "fight");

	for (int i = 0; i < axAnnouncerQueue::MAX_HELD + 2; i++) {
		queue.Play(&world, std::to_string(i).c_str(), 60);
	}
	EXPECT_EQ(queue.Held(), axAnnouncerQueue::MAX_HELD);
	for (int i = 0; i < axAnnouncerQueue::MAX_HELD; i++) {
		queue.PlayDue(&world, 1050 + i * axAnnouncerQueue::SPACING_MSEC);
		EXPECT_EQ(world.played.back(), std::to_string(i));
	}
	EXPECT_EQ(queue.Held(), 0);
}

} // namespace
