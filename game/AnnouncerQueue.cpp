// axAnnouncerQueue: the announcer's words played in turn.
#include "game/AnnouncerQueue.h"

#include "framework/services/SoundSystem.h"

axAnnouncerQueue mpAnnouncer;

// A true answer also takes the turn: granted at 5000, it refuses 5400 and grants 6000. If the
// clock falls back to 200, the 5800 left exceeds the spacing and the turn is granted.
bool axAnnouncerQueue::TurnCome(int now) {
	if (!started || now - nextTime >= 0 || nextTime - now > SPACING_MSEC) {
		started = true;
		nextTime = now + SPACING_MSEC;
		return true;
	}
	return false;
}

void axAnnouncerQueue::Play(axSoundWorld *world, const char *shader, int now) {
	// Held words go first, so a new one cannot overtake them.
	if (count == 0 && TurnCome(now)) {
		world->PlayShaderDirectly(shader, -1);
		return;
	}
	if (count < MAX_HELD) {
		// With first 6 and count 3 the slot is 9 % 8 = 1.
		held[(first + count) % MAX_HELD] = shader;
		count++;
	}
}

void axAnnouncerQueue::PlayDue(axSoundWorld *world, int now) {
	if (count == 0 || !TurnCome(now)) {
		return;
	}
	const axStr word = held[first];
	first = (first + 1) % MAX_HELD;
	count--;
	world->PlayShaderDirectly(word.Text(), -1);
}

void axAnnouncerQueue::Clear() {
	first = count = 0;
	started = false;
}
