// Writes the render demo reader's fuzz seeds: a demo of every record kind,
// with the session's version record, without it, and headerless.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/RenderDemoFuzzHarness.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: render_demo_fuzz_seeds RenderDemo <corpus directory>\n");
		return 1;
	}
	const std::string directory = argv[2];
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
