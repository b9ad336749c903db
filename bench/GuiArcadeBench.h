// The arcade games' benchmarks beside plain loops of the same work.
#ifndef VORN3_BENCH_GUIARCADEBENCH_H
#define VORN3_BENCH_GUIARCADEBENCH_H

class axMemoryFileSystem;

// The arcade games' GUIs and level image in the benchmarks' file system.
void AddArcadeBenchFiles(axMemoryFileSystem &files);

// Each game's drawn frame beside a plain loop of the same per-entity
// arithmetic, and a board's build beside a copy of its level's bytes.
#define ARCADE_BENCH_RATIOS                                                                                       \
	axRecordedPair("BM_BustOutFrame", "BM_BustOutPlainFrame", "a frame of the same BustOut board, as many quads drawn"),   \
		axRecordedPair("BM_SSDFrame", "BM_SSDPlainFrame",                                                                   \
			"a frame of the same SSD scene (264 pictures, 16 two-digit scores, the cross-hair), as many quads drawn"),        \
		axRecordedPair("BM_BearShootFrame", "BM_BearShootPlainFrame", "a frame of the same BearShoot game, as many quads drawn"), \
		axRecordedPair("BM_BustOutBoardBuild", "BM_LevelCopy", "the same board's bricks laid out, as many bricks")

#endif
