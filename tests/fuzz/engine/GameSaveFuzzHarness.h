// The fuzz harness of the game's saves of a level in a fight.
#ifndef VORN3_TESTS_FUZZ_ENGINE_GAMESAVEFUZZHARNESS_H
#define VORN3_TESTS_FUZZ_ENGINE_GAMESAVEFUZZHARNESS_H

#include <string>

// The game over a file system in memory, as the level tests start it, with
// the vorn's fight under way in maps/test: vorn1 spitting at the player,
// the spit in flight, vorn2 falling as a ragdoll and a corpse on the floor.
// A game error shuts the level down before it throws, as in the engine.
// Once per process; the game shuts down at the exit.
void StartGameSaveFuzz();

// The game's save of the level as it stands.
std::string SaveGameNow();

// Runs the game's frames.
void RunGameFrames(int count);

// The game's state file of the level as it stands (the type tables' walk).
std::string GameStateNow();

// The file of the memory file system the game reads, holding the bytes.
void PutGameFile(const char *name, const std::string &bytes);

#endif
