// The level statistics the HUD and the end-level screen show.
#ifndef VORN3_GAME_ENTITIES_LEVELSTATISTICS_H
#define VORN3_GAME_ENTITIES_LEVELSTATISTICS_H

// What the HUD's statistics lines and the end-level screen show of a level:
// the time played, and found things against the level's totals.

// "Time: m:ss" of the milliseconds played.
const char *LevelTimeText(int levelTime);
// The found part of the total, 0 when the level has none to count.
float LevelRatio(int found, int total);
// The whole percentage of found against total (truncated), 0 for a total of 0.
int LevelPercent(int found, int total);
// The secrets the running level holds.
int LevelSecretTotal();

#endif
