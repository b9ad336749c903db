// Writes the render world readers' fuzz seeds: for RenderDemo a demo of
// every record kind, with the session's version record, without it, and
// headerless; for ProcFile the two-room level, with a shadow model and with
// a tree of two nodes.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/RenderDemoFuzzHarness.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: render_demo_fuzz_seeds RenderDemo|ProcFile <corpus directory>\n");
		return 1;
	}
	const std::string kind = argv[1];
	const std::string directory = argv[2];
	if (kind == "ProcFile") {
		const std::string rooms = TwoRoomProc();
		WriteFuzzSeed(directory, "rooms.proc", rooms);
		WriteFuzzSeed(directory, "shadow.proc",
			rooms + "shadowModel { /* name = */ \"_prelight_lamp\"\n"
					"/* numVerts = */ 4 /* noCaps = */ 0 /* noFrontCaps = */ 3 /* numIndexes = */ 3 "
					"/* planeBits = */ 0\n( 0 0 0 ) ( 8 0 0 ) ( 0 8 0 ) ( 0 0 8 )\n0 1 2\n}\n");
		WriteFuzzSeed(directory, "tree.proc",
			ProcFile(AreaModel(0, -128.0f) + AreaModel(1, 128.0f) +
					 "interAreaPortals { 2 1\n 4 1 0 ( 0 -32 0 ) ( 0 -32 128 ) ( 0 32 128 ) ( 0 32 0 )\n}\n"
					 "nodes { 2\n ( 1 0 0 0 ) 1 -1\n ( 0 0 1 -512 ) 0 -2\n}\n"));
		return 0;
	}
	StartFuzzedEngine(&argc, &argv);
	axRenderDemoFuzzHarness harness;
	harness.Start();
	const std::string demo = harness.Seed();
	harness.Finish();
	// The header and its scheme come first; the session's version record
	// follows them in a demo it wrote.
	const size_t header = 40;
	if (demo.size() <= header) {
		return 1;
	}
	const std::string version("\3\0\0\0\2\0\0\0", 8);
	WriteFuzzSeed(directory, "records.demo", demo);
	WriteFuzzSeed(directory, "versioned.demo", demo.substr(0, header) + version + demo.substr(header));
	WriteFuzzSeed(directory, "headerless.demo", demo.substr(header));
	return 0;
}
