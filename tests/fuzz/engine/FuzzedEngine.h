// Starting the base library for a fuzz target, and writing its seeds.
#ifndef VORN3_TESTS_FUZZ_ENGINE_FUZZEDENGINE_H
#define VORN3_TESTS_FUZZ_ENGINE_FUZZEDENGINE_H

#include <string>

// The base library with the recording services, once per process.
void StartFuzzedEngine(int *argc, char ***argv);

// Writes one seed file of a corpus.
void WriteFuzzSeed(const std::string &directory, const char *name, const std::string &bytes);

#endif
