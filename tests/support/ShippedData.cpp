// Reading the game's own data under data/base and the build's generated files.
#include "tests/support/ShippedData.h"

#include <fstream>
#include <iterator>

namespace {

// A file that can't be opened leaves the stream failed, so both iterators are at the end from the
// start and the string is empty.
std::string ReadWhole(const std::string &path) {
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::string ProjectSourceDirectory() {
	return VORN3_PROJECT_SOURCE_DIR;
}

std::string ShippedSourceDirectory() {
	return ProjectSourceDirectory() + "/data/base";
}

std::string ShippedGeneratedDirectory() {
	return VORN3_DATA_GENERATED_DIR;
}

std::string ShippedSourceFile(const std::string &path) {
	return ReadWhole(ShippedSourceDirectory() + "/" + path);
}

std::string ShippedGeneratedFile(const std::string &path) {
	return ReadWhole(ShippedGeneratedDirectory() + "/" + path);
}

std::vector<std::string> NamesAfter(const std::string &text, const std::string &word, const char *endings) {
	std::vector<std::string> names;
	// The search resumes one character after the last match, so overlapping places count too: "aa"
	// stands in "aaa" at 0 and at 1.
	for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
		const size_t from = at + word.size();
		// Without an ending character find_first_of gives npos, and the count is then large enough
		// for substr to run to the end of the text.
		names.push_back(text.substr(from, text.find_first_of(endings, from) - from));
	}
	return names;
}
