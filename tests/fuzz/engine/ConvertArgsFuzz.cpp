// Walks arbitrary argument lists as a conversion command's options: the
// bytes split at zero bytes and newlines into the arguments after the
// command's name. Every list must end in a record and a mask, whatever its
// dashes, names and values.
#include <cstdint>
#include <string>

#include "lib/text/CmdArgs.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "tests/fuzz/engine/FuzzedEngine.h"
#include "tests/support/RecordingCommon.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
	StartFuzzedEngine(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	TestCommon().Clear();
	axCmdArgs args;
	args.AppendArg("md5V6ToV10");
	std::string arg;
	for (size_t i = 0; i <= size; i++) {
		if (i == size || data[i] == 0 || data[i] == '\n') {
			args.AppendArg(arg.c_str());
			arg.clear();
		} else {
			arg += static_cast<char>(data[i]);
		}
	}
	axMd5ConvertOptions options;
	R_ParseMd5ConvertParams(args, options);
	axStr mesh;
	axStrList animations;
	R_ParseMd5ConvertArgs(args, &mesh, nullptr, nullptr, nullptr, nullptr, &animations, nullptr);
	return 0;
}
