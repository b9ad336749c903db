// The image tests' loads through the file system and their pictures made by ImageMagick.
#include "tests/renderer/image/ImageTest.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "renderer/image/ImageCVars.h"
#include "renderer/image/ImageFiles.h"
#include "renderer/RenderMemory.h"
#include "tests/support/GameTree.h"

namespace {

// Debian's ImageMagick; the tests fail without it.
constexpr const char *CONVERT = "/usr/bin/convert";

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadAll(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

// Runs through the shell, where 2>&1 joins the error output to the pipe so that the exception can
// quote it.
void RunConvert(const std::string &arguments) {
	const std::string command = std::string(CONVERT) + " " + arguments + " 2>&1";
	FILE *pipe = popen(command.c_str(), "r");
	if (!pipe) {
		throw std::runtime_error("cannot run " + command);
	}
	char line[512];
	std::string output;
	// The pipe is read to its end before pclose, so the child cannot block on a full pipe. Lines
	// over 511 characters arrive in pieces and are joined again.
	while (fgets(line, sizeof(line), pipe)) {
		output += line;
	}
	if (pclose(pipe) != 0) {
		throw std::runtime_error(command + " failed: " + output);
	}
}

} // namespace

void ImageTest::SetUp() {
	axLib::cvarSystem = cvarSystem;
	cmdSystem->Init();
	cvarSystem->Init();
	cvarSystem->Register(&image_roundDown);
}

// Undoes SetUp in reverse, clearing the library's pointer last so that it stays valid during both
// shutdowns.
void ImageTest::TearDown() {
	cvarSystem->Shutdown();
	cmdSystem->Shutdown();
	axLib::cvarSystem = nullptr;
}

// The pixels are copied into the vector and the reader's buffer is released with R_StaticFree, so
// callers own nothing else. When pic stays null, the size and timestamp are still returned as the
// reader left them.
axLoadedImage LoadImage(const char *name, bool makePowerOf2) {
	axLoadedImage image;
	uint8_t *pic = nullptr;
	R_LoadImageFile(name, &pic, &image.width, &image.height, &image.timestamp, makePowerOf2);
	if (pic) {
		image.rgba.assign(pic, pic + static_cast<size_t>(image.width) * image.height * 4);
		R_StaticFree(pic);
	}
	return image;
}

std::vector<uint8_t> ImageMagickRGBA(const std::string &bytes, const char *format) {
	const std::string dir = MakeTempDirectory("vorn3-images");
	const std::string in = dir + "/in." + format;
	WriteTreeFile(in, bytes);
	// The format prefix makes ImageMagick use that decoder instead of guessing. The output is bare
	// RGBA, four bytes a pixel with no header.
	RunConvert(std::string(format) + ":" + in + " -auto-orient -depth 8 rgba:" + dir + "/out.rgba");
	const std::string out = ReadAll(dir + "/out.rgba");
	RemoveTree(dir);
	return std::vector<uint8_t>(out.begin(), out.end());
}

std::string ImageMagickEncode(const axTestPicture &picture, const std::string &options, const std::string &output) {
	const std::string dir = MakeTempDirectory("vorn3-images");
	WriteTreeFile(dir + "/in.rgba", std::string(picture.rgba.begin(), picture.rgba.end()));
	// Raw RGBA carries no header, so size and depth must be given. The output prefix is joined
	// straight to the path, as in "jpg:" + dir + "/out", and picks the format because the file has
	// no extension.
	RunConvert("-size " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " -depth 8 rgba:" +
		dir + "/in.rgba " + options + " " + output + dir + "/out");
	const std::string bytes = ReadAll(dir + "/out");
	RemoveTree(dir);
	return bytes;
}
