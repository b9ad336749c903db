// The spinning triangle under the virtual X server, read by the pixels of its captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/GameTree.h"

// The spinning triangle under the virtual X server, its two captures read
// by their pixels: the clear colour at the corners and outside the
// triangle, the triangle's colour inside it, at each capture's angle.

namespace {

// Runs the program as a child process in a temporary directory, then judges it by its exit status,
// its standard output and the pictures it saved. RunProgram fills a run_t, Captures reads the
// notes and PPM files back through the run's prefix, and ExpectSpinningTriangle recomputes where
// the triangle must lie at each noted angle and samples pixels there. The files live only as long
// as the run_t, so they have to be read before it goes out of scope. One test covers four window
// modes, the other a shader that fails to compile.
struct picture_t {
	int width = 0, height = 0;
	std::vector<uint8_t> rgb;
	// Rows are stored one after another at three bytes a pixel, so in a picture 256 wide (0, 1)
	// starts at byte 768. The caller keeps x and y inside the picture; an empty picture has no
	// valid position.
	const uint8_t *At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

picture_t ReadPpm(const std::string &path) {
	picture_t picture;
	std::ifstream file(path, std::ios::binary);
	std::string magic;
	int maximum = 0;
	file >> magic >> picture.width >> picture.height >> maximum;
	// Exactly one whitespace byte separates the maximum from the pixels. Left unread, it would
	// shift each channel by one.
	file.get();
	picture.rgb.resize(size_t(picture.width) * picture.height * 3);
	file.read(reinterpret_cast<char *>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
	// A short read leaves the stream failed, so a missing, truncated or non-P6 file comes back as
	// an empty picture of width 0.
	return magic == "P6" && file ? picture : picture_t();
}

// Owns the temporary directory and removes it on destruction. It is passed by reference, because a
// destroyed copy would delete the files under the original.
struct run_t {
	int status = -1;
	std::string out;
	std::string directory;
	std::string prefix;
	~run_t() { RemoveTree(directory); }
};

// The program in a directory of its own, with its settings there.
void RunProgram(run_t &run, const std::vector<std::string> &options, const std::string &settings) {
	const std::string directory = run.directory = MakeTempDirectory("vorn3-triangle");
	const std::string vitreo = directory + "/config/palvex/Vitreo";
	// mkdir makes one level at a time, so the parents come first.
	mkdir((directory + "/config").c_str(), 0777);
	mkdir((directory + "/config/palvex").c_str(), 0777);
	mkdir(vitreo.c_str(), 0777);
	if (!settings.empty()) {
		std::ofstream(vitreo + "/vitreo.cfg") << settings;
	}
	run.prefix = directory + "/capture";
	const std::string out = directory + "/out.txt";
	const pid_t child = fork();
	if (child == 0) {
		// Set in the child after the fork, so the test process keeps its own environment. The
		// redirected stdout survives the exec.
		setenv("XDG_CONFIG_HOME", (directory + "/config").c_str(), 1);
		freopen(out.c_str(), "w", stdout);
		std::vector<char *> argv = {const_cast<char *>(VORN3_SPINNING_TRIANGLE)};
		for (const std::string &option : options) {
			argv.push_back(const_cast<char *>(option.c_str()));
		}
		argv.push_back(const_cast<char *>(run.prefix.c_str()));
		argv.push_back(nullptr);
		execv(argv[0], argv.data());
		// Reached only when execv fails. _exit stops the child here, before it could go on running
		// the tests or flush buffers copied from the parent.
		_exit(127);
	}
	int status = 0;
	waitpid(child, &status, 0);
	// A child killed by a signal gives -1, which matches neither expected status, 0 nor 3.
	run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	std::stringstream text;
	text << std::ifstream(out).rdbuf();
	run.out = text.str();
}

struct capture_t {
	float angle = 0;
	int left = -1, top = -1;
	picture_t picture;
};

std::vector<capture_t> Captures(const run_t &run) {
	std::vector<capture_t> captures;
	std::ifstream notes(run.prefix + ".txt");
	std::string word;
	int number;
	capture_t capture;
	// Each note is label, number, label, angle, label, left, top; the labels are read into one
	// variable and dropped. The loop ends at the first note that doesn't parse whole.
	while (notes >> word >> number >> word >> capture.angle >> word >> capture.left >> capture.top) {
		capture.picture = ReadPpm(run.prefix + "-" + std::to_string(number) + ".ppm");
		captures.push_back(capture);
	}
	return captures;
}

struct point_t {
	float x, y;
};

// The program's triangle, turned by the angle as its rotation does: a point
// is a row vector times the matrix of the rotation about z.
std::vector<point_t> Triangle(float degrees) {
	// Degrees to radians. At 90 degrees s is 1 and c is 0, so the corner (0.7, -0.4) goes to
	// (-0.4, -0.7), a clockwise turn with y up.
	const float radians = degrees * 0.017453294f;
	const float s = std::sin(radians), c = std::cos(radians);
	const point_t corners[] = {{-0.6f, -0.5f}, {0.7f, -0.4f}, {-0.3f, 0.75f}};
	std::vector<point_t> turned;
	for (const point_t &p : corners) {
		turned.push_back({p.x * c + p.y * s, -p.x * s + p.y * c});
	}
	return turned;
}

bool Near(const uint8_t *pixel, int r, int g, int b) {
	return std::abs(pixel[0] - r) <= 3 && std::abs(pixel[1] - g) <= 3 && std::abs(pixel[2] - b) <= 3;
}

// A point of drawing space as a pixel of the 256 x 256 window.
const uint8_t *PixelAt(const picture_t &picture, point_t p) {
	// Drawing space runs from -1 to 1 with y up, the picture from the top row down: (0.5, 0.5) is
	// pixel (192, 64). An x of 1 gives 256 and is clamped to 255.
	const int x = std::clamp(static_cast<int>((p.x + 1) * 128), 0, 255);
	const int y = std::clamp(static_cast<int>((1 - p.y) * 128), 0, 255);
	return picture.At(x, y);
}

void ExpectSpinningTriangle(const run_t &run) {
	EXPECT_EQ(run.status, 0) << run.out;
	const std::vector<capture_t> captures = Captures(run);
	// Fatal, since both captures are indexed below; the size checks are fatal too, as At would
	// read outside an empty picture.
	ASSERT_EQ(captures.size(), 2u);
	for (const capture_t &capture : captures) {
		const picture_t &picture = capture.picture;
		ASSERT_EQ(picture.width, 256);
		ASSERT_EQ(picture.height, 256);
		EXPECT_EQ(capture.left, (1024 - 256) / 2);
		EXPECT_EQ(capture.top, (768 - 256) / 2);
		// The triangle's corners lie within about 0.81 of the centre, so no angle brings them to
		// the window's corners.
		for (const auto &corner : {std::pair<int, int>{0, 0}, {255, 0}, {0, 255}, {255, 255}}) {
			EXPECT_TRUE(Near(picture.At(corner.first, corner.second), 26, 51, 102)) << capture.angle;
		}
		const std::vector<point_t> triangle = Triangle(capture.angle);
		const point_t centre = {(triangle[0].x + triangle[1].x + triangle[2].x) / 3,
			(triangle[0].y + triangle[1].y + triangle[2].y) / 3};
		EXPECT_TRUE(Near(PixelAt(picture, centre), 255, 204, 0)) << capture.angle;
		for (int i = 0; i < 3; i++) {
			// Seven tenths of the way to a corner stays clear of the edges, where rounding to
			// pixels could pick the wrong colour.
			const point_t towards = {centre.x + (triangle[i].x - centre.x) * 0.7f,
				centre.y + (triangle[i].y - centre.y) * 0.7f};
			EXPECT_TRUE(Near(PixelAt(picture, towards), 255, 204, 0)) << capture.angle << " corner " << i;
			// Beyond the middle of each side, away from the centre.
			const point_t a = triangle[i], b = triangle[(i + 1) % 3];
			const point_t middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
			const float dx = middle.x - centre.x, dy = middle.y - centre.y;
			const float length = std::sqrt(dx * dx + dy * dy);
			// 0.12 units is about 15 pixels, enough to be past the side at either angle.
			const point_t outside = {middle.x + dx / length * 0.12f, middle.y + dy / length * 0.12f};
			EXPECT_TRUE(Near(PixelAt(picture, outside), 26, 51, 102)) << capture.angle << " side " << i;
		}
	}
	int differing = 0;
	for (size_t i = 0; i < captures[0].picture.rgb.size(); i += 3) {
		// Red alone tells the colours apart, 26 against 255, so one byte in three is compared.
		differing += captures[0].picture.rgb[i] != captures[1].picture.rgb[i];
	}
	EXPECT_GT(differing, 2000);
	EXPECT_NE(captures[0].angle, captures[1].angle);
}

const struct {
	const char *name;
	std::vector<std::string> options;
	const char *settings;
} modes[] = {
	{"GlutWindow", {}, ""},
	{"GlutFullScreen", {}, "fullscreen 1\n"},
	{"EglWindow", {"--egl"}, ""},
	{"EglFullScreen", {"--egl"}, "fullscreen 1\n"},
};

class SpinningTriangleTest : public testing::TestWithParam<int> {};

TEST_P(SpinningTriangleTest, TheTriangleTurnsInAWindowCentredOnTheScreen) {
	run_t run;
	RunProgram(run, modes[GetParam()].options, modes[GetParam()].settings);
	ExpectSpinningTriangle(run);
}

// The range has to match the number of rows in modes, which the parameter indexes for both the
// options and the test's name.
INSTANTIATE_TEST_SUITE_P(Modes, SpinningTriangleTest, testing::Range(0, 4),
	[](const testing::TestParamInfo<int> &info) { return std::string(modes[info.param].name); });

TEST(SpinningTriangleShaderTest, ABrokenShaderPrintsTheDriversLog) {
	run_t run;
	RunProgram(run, {"--broken-shader"}, "");
	EXPECT_EQ(run.status, 3);
	ASSERT_EQ(run.out.compare(0, 23, "Error compiling shader:"), 0) << run.out;
	// Skips the 23 characters just checked and the one after them, leaving the log alone.
	const std::string log = run.out.substr(24);
	EXPECT_NE(log.find("error"), std::string::npos) << run.out;
	EXPECT_GT(log.size(), 10u);
}

}
