// The texts, clock and settings both sides of the network use.
#ifndef VORN3_NETWORK_NETWORKTEXT_H
#define VORN3_NETWORK_NETWORKTEXT_H

#include <cstdint>

class axDict;

// The text of a language key; any other text as it is.
const char *Net_Translate(const char *text);

// The clock both sides keep their times on.
int32_t Net_Milliseconds();
// Reads the clock into realTime and advances clock by the time since the
// last reading, 0 when the clock went back and at most clamp; the elapsed
// milliseconds.
int32_t Net_AdvanceClock(int32_t &realTime, int32_t &clock, int32_t clamp);

// Shows a notice about a player in the game's chat: "addChatLine" with the
// name and the text, both from the network, kept inside their quotes.
void Net_AddChatLine(const char *name, const char *text);

// The name a user info gives its player, empty without one.
const char *Net_PlayerName(const axDict &userInfo, const char *missing = "");

// Sets the console variables of the dictionary that carry the flag, and no
// others: a peer decides only what it owns.
void Net_SetFlaggedCVarsFromDict(const axDict &dict, int32_t flag);

#endif
