// Running the vorn3 program over a temporary game tree, headless or in a window.
#include "tests/support/EngineRun.h"

#include <sys/wait.h>

#include <cstdlib>


std::string MakeEngineTree(const char *prefix) {
	const std::string tree = MakeTempDirectory(prefix);
	if (!tree.empty()) {
		WriteTreeFile(tree + "/B/base/pak000.pk4", ReadWholeFile(VORN3_BASE_PAK));
		WriteTreeFile(tree + "/S/.keep", "");
		WriteTreeFile(tree + "/C/.keep", "");
	}
	return tree;
}

int RunEngine(const std::string &tree, const std::string &arguments, bool window, std::string &out) {
	const std::string paths = " +set fs_basepath B +set fs_savepath S +set fs_configpath C";
	std::string command = "cd '" + tree + "' && ";
	if (window) {
		// The GL driver keeps blocks it never frees: no leak check there.
		command += "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" + tree +
			"/X' ASAN_OPTIONS=detect_leaks=0 timeout 300 " VORN3_SOURCE_DIR "/tests/support/with-xvfb.sh " VORN3_EXECUTABLE +
			paths + " +set r_multiSamples 0 " + arguments;
	} else {
		command += "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 " VORN3_EXECUTABLE + paths +
			" +set net_serverDedicated 1 +set net_allowCheats 1 " + arguments;
	}
	command += " < /dev/null > out.txt 2>&1";
	const int status = std::system(command.c_str());
	out = ReadWholeFile(tree + "/out.txt");
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
