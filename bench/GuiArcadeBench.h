// The arcade games' benchmarks beside plain loops of the same work.
#ifndef VORN3_BENCH_GUIARCADEBENCH_H
#define VORN3_BENCH_GUIARCADEBENCH_H

class axMemoryFileSystem;

// The arcade games' GUIs and level image in the benchmarks' file system.
void AddArcadeBenchFiles(axMemoryFileSystem &files);

// Each game's drawn frame beside a plain loop of the same per-entity
// arithmetic, and a board's build beside a copy of its level's bytes.
#define ARCADE_BENCH_RATIOS                                                                                       \
	{"BM_BustOutFrame", "BM_BustOutPlainFrame", "a frame of the same BustOut board", nullptr}, {"BM_SSDFrame", "BM_SSDPlainFrame", "a frame of the same SSD game", nullptr},                            \
		{"BM_BearShootFrame", "BM_BearShootPlainFrame", "a frame of the same BearShoot game", nullptr}, {"BM_BustOutBoardBuild", "BM_LevelCopy", "the same board's bricks laid out", nullptr}

#endif
