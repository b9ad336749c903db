// Temporary game trees on disk: making and removing them, reading and writing their files.
#include "tests/support/GameTree.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

// Creates, fills, reads and removes directory trees on disk. MakeTempDirectory returns an empty
// string on failure, so callers check for that before building paths from it. RemoveTree does
// nothing for a path outside /tmp/.
std::string MakeTempDirectory(const char *prefix) {
	std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
	std::vector<char> text(pattern.begin(), pattern.end());
	text.push_back('\0');
	return mkdtemp(text.data()) ? std::string(text.data()) : std::string();
}

void RemoveTree(const std::string &directory) {
	if (directory.compare(0, 5, "/tmp/") == 0) {
		std::system(("rm -rf '" + directory + "'").c_str());
	}
}

std::string ReadWholeFile(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

bool WriteTreeFile(const std::string &path, const std::string &bytes) {
	// The search starts past a leading slash. mkdir results are ignored since a directory may
	// already exist; a real failure shows when fopen fails.
	for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
		mkdir(path.substr(0, slash).c_str(), 0777);
	}
	FILE *file = std::fopen(path.c_str(), "wb");
	if (!file) {
		return false;
	}
	const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	// Closing comes first, so the file is closed even after a short write, and errors in flushing
	// buffered bytes count too.
	return std::fclose(file) == 0 && written;
}

void WriteDefaultConfig(const std::string &basePath) {
	WriteTreeFile(basePath + "/base/default.cfg", "set test_default loaded\n");
}
