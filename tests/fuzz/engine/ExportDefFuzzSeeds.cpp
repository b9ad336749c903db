// Writes the model exporter's fuzz seeds: export sections with every line
// kind and option, and destination heads after a zero byte.
#include <cstdio>
#include <string>

#include "tests/fuzz/engine/FuzzedEngine.h"

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: export_def_fuzz_seeds ExportDef <corpus directory>\n");
		return 1;
	}
	const std::string head = std::string(1, '\0') + "MD5Version 10\ncommandline \"mesh models/src/box.ma\"\n";
	const std::string seeds[] = {
		"export shapes {\n\toptions -scale 2\n\taddoptions -keep origin\n\tmesh models/src/box.ma -x 1\n"
		"\tanim box.ma -sourcedir models\\src -destdir out -dest d\n\tcamera \"models/src/box.ma\" -y \"a b\"\n}\n" + head,
		"entityDef other { \"a\" \"b\" }\nexport { mesh models/src/box.ma -\n}\nexport x { jump }\n",
		"export { mesh models/src/box.ma -dest }\nexport { mesh\n}\nexport { mesh models/src/box.ma" + head,
	};
	int n = 0;
	for (const std::string &seed : seeds) {
		WriteFuzzSeed(argv[2], ("seed" + std::to_string(n++)).c_str(), seed);
	}
	return 0;
}
