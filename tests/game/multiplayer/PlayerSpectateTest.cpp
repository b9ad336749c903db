// A spectator following the players in turn.
#include "game/GameWorld.h"
#include "tests/game/multiplayer/MpServerTest.h"

namespace {

class PlayerSpectateTest : public axMpServerTest {};

// The attack button steps a spectator on to the next player that plays,
// past spectators and empty slots, once per half second; with nobody else
// playing it comes back to where it started.
TEST_F(PlayerSpectateTest, FollowingStepsPastSpectatorsOncePerHalfSecond) {
	Players({{0, "Ann"}, {1, "Bob"}, {2, "Cy"}, {3, "Dee"}, {5, "Eve"}});
	for (int i : {0, 2}) {
		PlayerAt(i)->spectating = true;
	}
	axPlayer *ann = PlayerAt(0);
	ann->followedClient = 0;
	ann->nextSpectateChange = 0;
	const struct {
		int time;
		std::initializer_list<int> spectators; // besides Ann and Cy
		int followed;
	} steps[] = {
		{1000, {}, 1},
		{1400, {}, 1}, // within the half second: no step
		{1501, {}, 3}, // past Cy, who spectates
		{2002, {}, 5}, // past the empty slot 4
		{2503, {}, 1}, // past Ann herself, round to Bob
		{3004, {1, 5}, 3}, // Bob now spectates too
		{3505, {1, 3, 5}, 3}, // nobody plays: round to where it started
	};
	for (const auto &s : steps) {
		SCOPED_TRACE(s.time);
		for (int i : {1, 3, 5}) {
			PlayerAt(i)->spectating = false;
		}
		for (int i : s.spectators) {
			PlayerAt(i)->spectating = true;
		}
		gameLocal.time = s.time;
		ann->FollowNextPlayer();
		EXPECT_EQ(ann->followedClient, s.followed);
	}
}

} // namespace
