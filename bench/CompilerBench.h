// What the compilers' benchmarks share: the room levels and their services.
#ifndef VORN3_BENCH_COMPILERBENCH_H
#define VORN3_BENCH_COMPILERBENCH_H

#include <string>
#include <vector>

#include "bench/BenchRatios.h"

class axMemoryFileSystem;

// What the compilers' benchmarks share: the generated room levels, written
// once each into the file system in memory, and the services around them.
// With blocks every room has a step, barrier or drop in a corner.
std::string RoomMapName(int rooms, bool blocks = false);
void WriteRoomMap(int rooms, bool blocks = false);

// The number before a label in the text a compile printed (its last such
// line), not a number when it printed none (which no check passes).
double PrintedCount(const std::string &printed, const std::string &label);

// Runs the registered benchmarks over a file system in memory that holds
// the room levels' materials and the shipped navigation types, with the
// commands, variables, material parser (images only named), declarations
// and triangle pools started; prepare, when given, runs first.
int RunCompilerBenchmarks(int argc, char **argv, const std::vector<axBenchRatio> &ratios,
	void (*prepare)(axMemoryFileSystem &files) = nullptr);

#endif
