// The announcer's words in turn: one that comes while the one before may
// not have been heard yet waits its turn instead of cutting it off.
#ifndef VORN3_GAME_ANNOUNCERQUEUE_H
#define VORN3_GAME_ANNOUNCERQUEUE_H

#include "lib/core/Str.h"

class axSoundWorld;

// The words are played straight to the listener, where each stops the one
// before: a client whose frames come seconds apart reads several words of
// the server's at once, and of those only the last would be heard. Each
// word here starts a second at least after the one before (the countdown's
// own pace); those that come sooner wait, in order.
class axAnnouncerQueue {
public:
	static constexpr int SPACING_MSEC = 1000;
	static constexpr int MAX_HELD = 8;

	// Plays the word at once when its turn has come, else holds it (a word
	// beyond the ones held is dropped).
	void Play(axSoundWorld *world, const char *shader, int now);
	// Plays the first word held once its turn has come.
	void PlayDue(axSoundWorld *world, int now);
	void Clear();
	int Held() const { return count; }

private:
	// Whether a word may start at the time given; a clock gone back (a new
	// level's) starts the turns again.
	bool TurnCome(int now);

	axStr held[MAX_HELD];
	int first = 0;
	int count = 0;
	int nextTime = 0;
	bool started = false;
};

// The words of this machine's match.
extern axAnnouncerQueue mpAnnouncer;

#endif
