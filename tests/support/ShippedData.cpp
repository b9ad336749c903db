#include "tests/support/ShippedData.h"

#include <fstream>
#include <iterator>

namespace {

std::string ReadWhole(const std::string &path) {
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::string ProjectSourceDirectory() {
	return VORN3_PROJECT_SOURCE_DIR;
}

std::string ShippedSourceFile(const std::string &path) {
	return ReadWhole(ProjectSourceDirectory() + "/data/base/" + path);
}

std::string ShippedGeneratedFile(const std::string &path) {
	return ReadWhole(VORN3_DATA_GENERATED_DIR "/" + path);
}
