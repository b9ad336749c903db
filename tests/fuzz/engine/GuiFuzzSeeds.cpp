// Writes the GUI readers' fuzz seeds: for GuiFile the shipped GUIs and
// their include files; for GuiRestore the save of each restored GUI after
// it ran, its pick before it; for MarkerStats statistics of a few samples,
// one whose count exceeds what it holds, one of more samples than the
// window keeps, and one cut inside a sample; for RegisterDemo the demo of
// each restored GUI's desktop registers.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/fuzz/engine/GuiFuzzHarness.h"
#include "tests/gui/GuiSaveBytes.h"
#include "tests/support/GameTree.h"
#include "tests/support/ShippedData.h"

namespace {

// A big-endian count, then four big-endian 16-bit values a sample.
std::string Stats(int count, int samples) {
	std::string bytes;
	PutInt(bytes, count);
	for (int i = 0; i < samples * 4; i++) {
		const int v = (i * 37) % 120 - 10;
		bytes += static_cast<char>((v >> 8) & 0xff);
		bytes += static_cast<char>(v & 0xff);
	}
	return bytes;
}

} // namespace

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: gui_fuzz_seeds GuiFile|GuiRestore|MarkerStats|RegisterDemo <corpus directory>\n");
		return 1;
	}
	const std::string kind = argv[1];
	const std::string directory = argv[2];
	if (kind == "GuiFile") {
		const std::string shipped = ShippedSourceDirectory() + "/guis";
		for (const auto &entry : std::filesystem::recursive_directory_iterator(shipped)) {
			if (entry.is_regular_file()) {
				std::string name = std::filesystem::relative(entry.path(), shipped).generic_string();
				for (char &c : name) {
					c = c == '/' ? '_' : c;
				}
				WriteFuzzSeed(directory, name.c_str(), ReadWholeFile(entry.path().string()));
			}
		}
		return 0;
	}
	if (kind == "RegisterDemo") {
		StartFuzzedEngine(&argc, &argv);
		axGuiFuzzHarness harness;
		harness.Start();
		for (int i = 0; i < axGuiFuzzHarness::NUM_RESTORED_GUIS; i++) {
			std::string name = harness.RestoredGui(i);
			name = name.substr(name.rfind('/') + 1) + ".demo";
			WriteFuzzSeed(directory, name.c_str(), harness.RegisterDemoOf(i));
		}
		return 0;
	}
	if (kind == "MarkerStats") {
		WriteFuzzSeed(directory, "three.bin", Stats(3, 3));
		WriteFuzzSeed(directory, "many.bin", Stats(40, 40));
		WriteFuzzSeed(directory, "short.bin", Stats(1000, 5));
		// More samples than the window keeps.
		WriteFuzzSeed(directory, "full.bin", Stats(7300, 7300));
		const std::string cut = Stats(4, 4);
		WriteFuzzSeed(directory, "cut.bin", cut.substr(0, cut.size() - 3));
		return 0;
	}
	StartFuzzedEngine(&argc, &argv);
	axGuiFuzzHarness harness;
	harness.Start();
	for (int i = 0; i < axGuiFuzzHarness::NUM_RESTORED_GUIS; i++) {
		std::string name = harness.RestoredGui(i);
		name = name.substr(name.rfind('/') + 1) + ".save";
		WriteFuzzSeed(directory, name.c_str(), harness.SaveOf(i));
	}
	return 0;
}
