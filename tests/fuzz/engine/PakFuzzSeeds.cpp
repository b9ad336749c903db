// Writes the pak readers' fuzz seeds, archives made by the tests' own zip
// writer: for Pak a pak of stored and deflated members with directories
// and an addon manifest, one with a damaged member, one cut inside its
// directory; for AddonConf manifests of dependencies and maps.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/ZipWriter.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: pak_fuzz_seeds Pak|AddonConf <corpus directory>\n");
		return 1;
	}
	const std::string kind = argv[1];
	const std::string directory = argv[2];
	if (kind == "AddonConf") {
		WriteFuzzSeed(directory, "empty.conf", "addonDef {\n}\n");
		WriteFuzzSeed(directory, "dependencies.conf", "addonDef { \"0x1A\" \"1a\" \"0Xdeadbeef\" }\n");
		WriteFuzzSeed(directory, "maps.conf",
			"addonDef { \"0x12345678\" }\nmapDef maps/addon/arena {\n\"name\" \"Arena\"\n\"name\" \"Arena Two\"\n}\n"
			"junk mapDef maps/addon/b { \"singleplayer\" \"1\" \"devname\" \"b\" }\n");
		return 0;
	}
	const std::string mixed = BuildZip({
		{"maps/", ""},
		{"maps/level.map", std::string(300, 'm') + "end", true},
		{"Maps\\Other.MAP", "other map"},
		{"TEXTURES/Wall.TGA", std::string(700, '\x7f') + "tail", true},
		{"empty.txt", ""},
		{"addon.conf", "addonDef { \"0x1a\" } mapDef maps/level { \"name\" \"Level\" }", true},
	});
	WriteFuzzSeed(directory, "mixed.pk4", mixed);
	WriteFuzzSeed(directory, "damaged.pk4",
		BuildZip({{"good.txt", "good"}, {"broken.txt", "broken", false, true},
			{"crc.txt", std::string(100, 'c'), true, false, true}, {"lie.bin", "x", false, false, false, 4}}));
	WriteFuzzSeed(directory, "cut.pk4", mixed.substr(0, mixed.size() - 30));
	return 0;
}
