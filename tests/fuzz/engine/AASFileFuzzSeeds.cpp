// Writes the navigation file reader's fuzz seeds: the tests' two-room file
// and a settings-only file.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/game/aas/TwoRoomAAS.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: aas_fuzz_seeds AASFile <corpus directory>\n");
		return 1;
	}
	const std::string directory = argv[2];
	StartFuzzedEngine(&argc, &argv);
	WriteFuzzSeed(directory, "two.aas48", TWO_ROOM_AAS);
	WriteFuzzSeed(directory, "settings.aas48",
		"VornAAS \"1.07\"\n0\nsettings\n{\n\tbboxes\n\t{\n\t\t(-16 -16 0)-(16 16 72)\n\t}\n\tgravity = (0 0 -1066)\n}\n");
	return 0;
}
