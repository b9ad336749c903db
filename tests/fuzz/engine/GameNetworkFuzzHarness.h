// The fuzz harness of the game's readers of what a peer sends.
#ifndef VORN3_TESTS_FUZZ_ENGINE_GAMENETWORKFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_GAMENETWORKFUZZHARNESS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The game's readers of what a peer sends, over the fight of maps/test
// (vorn1 spitting at the players, the spit in flight, vorn2 falling) in a
// world of one area, so that every entity is in every snapshot. An input is
// a run of records, each a 2-byte big-endian length and that many bytes:
//   ClientReadSnapshot            each record a snapshot of the game's part
//                                 (sequence 1, 2, ...), read, confirmed and
//                                 predicted on by the level freshly loaded
//                                 as client 0;
//   ClientProcessReliableMessage  each record a server's reliable message to
//                                 client 0, which has read the server's first
//                                 snapshot;
//   ServerProcessReliableMessage  each record a reliable message of client 1
//                                 to the server of clients 0 and 1, a game
//                                 frame after each.
// A refusal on the client is the game error, which leaves no level behind;
// on the server there is none. Once per process; the game shuts down at the
// exit or by GameNetworkFuzzStop.
void GameNetworkFuzzStart();
void GameNetworkFuzzStop();
void GameNetworkFuzzOne(const char *kind, const uint8_t *data, size_t size);

// Well-formed inputs of each kind: the server's snapshots of the fight for
// the client, each message number's well-formed form for the messages.
std::vector<std::pair<std::string, std::string>> GameNetworkFuzzSeeds(const char *kind);

// Records as an input holds them.
std::string GameNetworkFuzzRecords(const std::vector<std::string> &records);

#endif
