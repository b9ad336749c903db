// The level's figures as the statistics lines and screen show them.
#include "game/entities/LevelStatistics.h"

#include "game/GameWorld.h"
#include "game/entities/Secret.h"

const char *LevelTimeText(int levelTime) {
	const float t = static_cast<float>(levelTime);
	// Both parts are truncated. 125500 ms makes 2 minutes, the 5500 ms left make 5 seconds, and
	// the second format pads them to "Time: 2:05".
	const int minutes = static_cast<int>(t * (1.0f / 60000.0f));
	const int seconds = static_cast<int>((t - static_cast<float>(minutes * 60000)) * 0.001f);
	return seconds > 9 ? axStr::FormatRotating("Time: %i:%i", minutes, seconds)
					   : axStr::FormatRotating("Time: %i:0%i", minutes, seconds);
}

float LevelRatio(int found, int total) {
	return total ? static_cast<float>(found) / static_cast<float>(total) : 0.0f;
}

int LevelPercent(int found, int total) {
	// 2 of 3 gives 66, not 67.
	return total ? static_cast<int>(LevelRatio(found, total) * 100.0f) : 0;
}

int LevelSecretTotal() {
	int total = 0;
	// Free slots are null and are skipped; subclasses of axSecret count too if IsType accepts
	// them.
	for (const axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axSecret::Type)) {
			total++;
		}
	}
	return total;
}
