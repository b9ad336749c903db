// axRoqTest: a RoQ encoder of its own around every test, with pictures in memory.
#ifndef VORN3_TESTS_TOOLS_ROQ_ROQTEST_H
#define VORN3_TESTS_TOOLS_ROQ_ROQTEST_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"
#include "tools/roq/RoqEncoder.h"

// An encoder of its own around every test, its files in memory; the
// printed lines are recorded.
class axRoqTest : public testing::Test {
protected:
	void SetUp() override {
		encoder = std::make_unique<axRoqEncoder>();
		roqEncoder = encoder.get();
	}
	void TearDown() override {
		encoder.reset();
		roqEncoder = nullptr;
	}

	// A picture file in the memory file system (top-down 24-bit TGA).
	void AddPicture(const std::string &name, const axTestPicture &picture, int32_t timestamp = 0) {
		files.AddFile(name, MakeTGA(picture, 2, 24, true), timestamp);
	}
	const std::string &File(const std::string &name) { return files.files[name].bytes; }

	axMemoryFileSystem files;
	axCommonRecording common;
	std::unique_ptr<axRoqEncoder> encoder;
};

// A picture of one colour.
inline axTestPicture FlatPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
	axTestPicture picture;
	picture.width = width;
	picture.height = height;
	picture.rgba.resize(static_cast<size_t>(width) * height * 4);
	for (size_t i = 0; i < picture.rgba.size(); i += 4) {
		picture.rgba[i] = r;
		picture.rgba[i + 1] = g;
		picture.rgba[i + 2] = b;
		picture.rgba[i + 3] = 255;
	}
	return picture;
}

#endif
