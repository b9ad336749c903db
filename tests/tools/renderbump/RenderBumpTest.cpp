// The bakers run by the program in its window under a virtual X server,
// over OBJ pairs of the test's own: a quad, and the same quad with a 45
// degree pyramid on it, both facing -y.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/EngineRun.h"
#include "tests/support/GameTree.h"

namespace {

struct vertex_t {
	float x, y, z;
};

// OBJ text in the engine's own axes ("# parm transpose_vertex"), faces
// counter-clockwise seen from their front, each with one normal; the
// texture coordinates map x and z of -50 ... 50 onto s and t.
class axObjText {
public:
	// A new object (surface) of the material.
	void Material(const std::string &name) { text += "g " + name + "\nusemtl " + name + "\n"; }
	void Face(const std::vector<vertex_t> &corners, const vertex_t &normal) {
		char line[160];
		std::snprintf(line, sizeof(line), "vn %g %g %g\n", normal.x, normal.y, normal.z);
		text += line;
		normals++;
		std::string face = "f";
		for (const vertex_t &v : corners) {
			std::snprintf(line, sizeof(line), "v %g %g %g\nvt %g %g\n", v.x, v.y, v.z, (v.x + 50.0f) / 100.0f,
				1.0f - (v.z + 50.0f) / 100.0f);
			text += line;
			vertices++;
			face += " " + std::to_string(vertices) + "/" + std::to_string(vertices) + "/" + std::to_string(normals);
		}
		text += face + "\n";
	}
	std::string Text() const { return "# parm transpose_vertex\n" + text; }

private:
	std::string text;
	int vertices = 0;
	int normals = 0;
};

const vertex_t MINUS_Y = {0.0f, -1.0f, 0.0f};

// The quad of x and z -50 ... 50 at y = 0, seen from -y; halves split at x = 0.
void Quad(axObjText &obj, float fromX = -50.0f, float toX = 50.0f) {
	obj.Face({{fromX, 0, -50}, {toX, 0, -50}, {toX, 0, 50}}, MINUS_Y);
	obj.Face({{fromX, 0, -50}, {toX, 0, 50}, {fromX, 0, 50}}, MINUS_Y);
}

// The pyramid of base -4 ... 4 in x and z and apex at y = -4.
void Pyramid(axObjText &obj) {
	const float r = std::sqrt(0.5f);
	const vertex_t apex = {0, -4, 0};
	const vertex_t b0 = {-4, 0, -4}, b1 = {4, 0, -4}, b2 = {4, 0, 4}, b3 = {-4, 0, 4};
	obj.Face({b1, b2, apex}, {r, -r, 0});
	obj.Face({b3, b0, apex}, {-r, -r, 0});
	obj.Face({b2, b3, apex}, {0, -r, r});
	obj.Face({b0, b1, apex}, {0, -r, -r});
}

// A TGA the program wrote, read by its header's origin bit.
struct tga_t {
	int width = 0;
	int height = 0;
	int bytes = 0;
	std::string data;

	// R, G, B, A of the pixel at column x of row y counted from the top.
	std::vector<int> At(int x, int y) const {
		const bool topDown = (data[17] & 0x20) != 0;
		const int row = topDown ? y : height - 1 - y;
		const size_t at = 18 + (static_cast<size_t>(row) * width + x) * bytes;
		std::vector<int> rgba = {static_cast<uint8_t>(data[at + 2]), static_cast<uint8_t>(data[at + 1]),
			static_cast<uint8_t>(data[at]), bytes == 4 ? static_cast<uint8_t>(data[at + 3]) : 255};
		return rgba;
	}
};

tga_t ReadTga(const std::string &path) {
	tga_t tga;
	tga.data = ReadWholeFile(path);
	if (tga.data.size() < 18) {
		return tga;
	}
	tga.width = static_cast<uint8_t>(tga.data[12]) | static_cast<uint8_t>(tga.data[13]) << 8;
	tga.height = static_cast<uint8_t>(tga.data[14]) | static_cast<uint8_t>(tga.data[15]) << 8;
	tga.bytes = tga.data[16] / 8;
	if (tga.data.size() != 18 + static_cast<size_t>(tga.width) * tga.height * tga.bytes) {
		tga.width = tga.height = 0;
	}
	return tga;
}

// ImageMagick's reading of a TGA as top-down RGBA bytes (version 6 keeps
// a TGA's stored row order unless asked to orient it by its header).
std::string ImageMagickRgba(const std::string &path) {
	const std::string raw = path + ".rgba";
	const std::string command = "/usr/bin/convert -auto-orient '" + path + "' -depth 8 rgba:'" + raw + "' > /dev/null 2>&1";
	return std::system(command.c_str()) == 0 ? ReadWholeFile(raw) : std::string();
}

// Within two levels of the expected R, G, B.
::testing::AssertionResult Near(const std::vector<int> &rgba, int r, int g, int b) {
	if (std::abs(rgba[0] - r) <= 2 && std::abs(rgba[1] - g) <= 2 && std::abs(rgba[2] - b) <= 2) {
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "(" << rgba[0] << ", " << rgba[1] << ", " << rgba[2] << ") is not near ("
										 << r << ", " << g << ", " << b << ")";
}

class RenderBumpTest : public testing::Test {
protected:
	void SetUp() override {
		tree = MakeEngineTree("vorn3-bake");
		ASSERT_FALSE(tree.empty());
		axObjText high;
		high.Material("bake/plain");
		Quad(high);
		Pyramid(high);
		Model("pyramid_hi", high);
		axObjText flat;
		flat.Material("bake/plain");
		Quad(flat);
		Model("flat_hi", flat);
		std::string materials = "bake/plain { }\n";
		// One low quad per material: name, then its renderBump text.
		const std::vector<std::pair<std::string, std::string>> quads = {
			{"quad", "-size 64 64 -aa 0 models/bake/quad_local.tga models/bake/pyramid_hi.obj"},
			{"maps", "-size 64 64 -aa 0 -globalMap -colorMap models/bake/maps_local.tga models/bake/pyramid_hi.obj"},
			{"defaults", "models/bake/defaults_local.tga models/bake/pyramid_hi.obj"},
			{"missing", "-size 16 16 -aa 0 models/bake/missing_local.tga models/bake/nothing.obj"},
			{"flat", "-size 16 16 -aa 0 models/bake/flat_local.tga models/bake/flat_hi.obj"},
			{"toobig", "-size 4096 4096 -aa 1 models/bake/toobig_local.tga models/bake/pyramid_hi.obj"},
			{"aa3", "-size 16 16 -aa 3 models/bake/aa3_local.tga models/bake/pyramid_hi.obj"},
			{"outline", "-size 16 16 -aa 0 -outline 2000000000 models/bake/outline_local.tga models/bake/pyramid_hi.obj"},
			{"outside", "-size 16 16 -aa 0 ../outside_local.tga models/bake/pyramid_hi.obj"},
			{"absolute", "-size 16 16 -aa 0 models/bake/absolute_local.tga /tmp/pyramid_hi.obj"},
		};
		for (const auto &quad : quads) {
			materials += "bake/" + quad.first + " {\n\trenderbump " + quad.second + "\n}\n";
			axObjText low;
			low.Material("bake/" + quad.first);
			Quad(low);
			Model(quad.first, low);
		}
		// Two surfaces naming one image: alike, and with another trace.
		for (const char *pair : {"same", "mismatch"}) {
			axObjText low;
			for (const char *half : {"a", "b"}) {
				const std::string material = std::string("bake/") + pair + "_" + half;
				const bool other = std::string(pair) == "mismatch" && std::string(half) == "b";
				materials += material + " {\n\trenderbump -size 32 32 -aa 0 " + (other ? "-trace 0.1 " : "") +
					"models/bake/" + pair + "_local.tga models/bake/pyramid_hi.obj\n}\n";
				low.Material(material);
				if (std::string(half) == "a") {
					Quad(low, -50.0f, 0.0f);
				} else {
					Quad(low, 0.0f, 50.0f);
				}
			}
			Model(pair, low);
		}
		ASSERT_TRUE(WriteTreeFile(tree + "/B/base/materials/bake.mtr", materials));
	}
	void TearDown() override { RemoveTree(tree); }

	void Model(const std::string &name, const axObjText &obj) {
		ASSERT_TRUE(WriteTreeFile(tree + "/B/base/models/bake/" + name + ".obj", obj.Text()));
	}
	tga_t Written(const std::string &name) { return ReadTga(tree + "/S/brask/models/bake/" + name); }
	bool Has(const std::string &line) const { return out.find(line) != std::string::npos; }

	std::string tree;
	std::string out;
};

// Texel (i, j) of a 64 x 64 bake is at x = (i + 0.5) * 100 / 64 - 50 and
// z likewise from j; the pyramid's faces cover texels 30 ... 34.
TEST_F(RenderBumpTest, AQuadOverAPyramidBakesEachFaceInTheTangentFrame) {
	ASSERT_EQ(RunEngine(tree, "+renderbump models/bake/quad.obj +renderbump models/bake/maps.obj +quit", true, out), 0);
	EXPECT_TRUE(Has("----- Renderbump models/bake/quad.obj -----\n")) << out.substr(0, 3000);
	EXPECT_TRUE(Has("renderBump = - size 64 64 - aa 0 models/bake/quad_local.tga models/bake/pyramid_hi.obj (rendering)\n"));
	EXPECT_TRUE(Has("loading models/bake/pyramid_hi.obj...\n"));
	EXPECT_TRUE(Has("trace fraction 0.05 =   5.00 model units\n"));
	EXPECT_TRUE(Has("writing models/bake/quad_local.tga (64,64)\n"));
	EXPECT_TRUE(Has("---------- RenderBump Completed ----------\n"));
	const tga_t local = Written("quad_local.tga");
	ASSERT_EQ(local.width, 64) << out.substr(0, 3000);
	ASSERT_EQ(local.height, 64);
	// The texel rows of the map run with t, that is with z.
	auto texel = [&](int i, int j) { return local.At(i, j); };
	for (const auto &margin : {std::pair<int, int>{5, 5}, {60, 20}, {32, 50}, {10, 32}}) {
		EXPECT_TRUE(Near(texel(margin.first, margin.second), 128, 128, 255)) << margin.first << "," << margin.second;
		EXPECT_EQ(texel(margin.first, margin.second)[3], 255);
	}
	EXPECT_TRUE(Near(texel(34, 32), 217, 128, 217));
	EXPECT_TRUE(Near(texel(33, 32), 217, 128, 217));
	EXPECT_TRUE(Near(texel(29, 31), 38, 128, 217));
	const std::vector<int> plusT = texel(32, 34);
	const std::vector<int> minusT = texel(31, 29);
	EXPECT_TRUE(Near(plusT, 128, plusT[1] > 128 ? 217 : 38, 217));
	EXPECT_TRUE(Near(minusT, 128, plusT[1] > 128 ? 38 : 217, 217));

	// The extra maps are named after the output name without its extension.
	EXPECT_TRUE(Has("writing models/bake/maps_local_global.tga (64,64)\n"));
	EXPECT_TRUE(Has("writing models/bake/maps_local_color.tga (64,64)\n"));
	const tga_t global = Written("maps_local_global.tga");
	ASSERT_EQ(global.width, 64);
	// Object space: the quad faces -y, the +x face (0.7, -0.7, 0).
	EXPECT_TRUE(Near(global.At(5, 5), 128, 1, 128));
	EXPECT_TRUE(Near(global.At(34, 32), 217, 38, 128));
	EXPECT_EQ(Written("maps_local_color.tga").width, 64);
	// ImageMagick reads the same pixels by the header's origin bit.
	const std::string magick = ImageMagickRgba(tree + "/S/brask/models/bake/quad_local.tga");
	ASSERT_EQ(magick.size(), 64u * 64 * 4);
	for (int j = 0; j < 64; j++) {
		for (int i = 0; i < 64; i++) {
			const std::vector<int> ours = local.At(i, j);
			for (int c = 0; c < 4; c++) {
				ASSERT_EQ(static_cast<uint8_t>(magick[(j * 64 + i) * 4 + c]), ours[c]) << i << "," << j;
			}
		}
	}
	EXPECT_EQ(Written("maps_local.tga").data, local.data);
}

TEST_F(RenderBumpTest, TheDefaultsRenderAThousandTexelsAndWriteHalf) {
	ASSERT_EQ(RunEngine(tree, "+renderbump models/bake/defaults.obj +quit", true, out), 0);
	EXPECT_TRUE(Has("writing models/bake/defaults_local.tga (512,512)\n")) << out.substr(0, 3000);
	const tga_t local = Written("defaults_local.tga");
	ASSERT_EQ(local.width, 512);
	EXPECT_TRUE(Near(local.At(40, 40), 128, 128, 255));
	EXPECT_TRUE(Near(local.At(268, 256), 217, 128, 217));
}

TEST_F(RenderBumpTest, SurfacesOfOneImageBakeTogetherAndRefusalsNameTheirCause) {
	// Three runs: more than three errors each within 100 ms of the last are
	// fatal, and a fast machine refuses these that quickly.
	std::string all;
	for (const char *commands : {"+renderbump +renderbump models/bake/none.obj +renderbump models/bake/same.obj "
								 "+renderbump models/bake/mismatch.obj +renderbump models/bake/missing.obj +quit",
			 "+renderbump models/bake/flat.obj +renderbump models/bake/toobig.obj "
			 "+renderbump models/bake/aa3.obj +renderbump models/bake/outline.obj +quit",
			 "+renderbump models/bake/outside.obj +renderbump models/bake/absolute.obj +quit"}) {
		ASSERT_EQ(RunEngine(tree, commands, true, out), 0) << commands << "\n" << out.substr(0, 6000);
		all += out;
	}
	out = all;
	for (const std::string line : {"Usage: renderbump <lowPolyModel>", "Can't load model models/bake/none.obj",
			 "writing models/bake/same_local.tga (32,32)", "mismatched renderbump parameters on image models/bake/mismatch_local.tga",
			 "failed to load models/bake/nothing.obj",
			 "CreateTriHash: bad bounds: (-50.000000 0.000000 -50.000000) to (50.000000 0.000000 50.000000)",
			 "usage: renderBump [-size width height] [-aa <1-2>] [globalMap] [colorMap] [-trace <0.01 - 1.0>] "
			 "normalMapImageFile highPolyAseFile",
			 "writing models/bake/outline_local.tga (16,16)", "Unable to open output file ../outside_local.tga.",
			 "failed to load /tmp/pyramid_hi.obj"}) {
		EXPECT_TRUE(Has(line)) << line << "\n" << out.substr(0, 6000);
	}
	// One load for the two surfaces alike (and for the mismatch's first and the
	// outline's); the halves meet in one image.
	size_t loads = 0;
	for (size_t at = out.find("loading models/bake/pyramid_hi.obj"); at != std::string::npos;
		 at = out.find("loading models/bake/pyramid_hi.obj", at + 1)) {
		loads++;
	}
	EXPECT_EQ(loads, 3u);
	const tga_t same = Written("same_local.tga");
	ASSERT_EQ(same.width, 32);
	EXPECT_TRUE(Near(same.At(3, 3), 128, 128, 255));
	EXPECT_TRUE(Near(same.At(28, 28), 128, 128, 255));
	for (const char *none : {"mismatch_local.tga", "missing_local.tga", "flat_local.tga", "toobig_local.tga",
			 "aa3_local.tga"}) {
		EXPECT_EQ(Written(none).width, 0) << none;
	}
}

TEST_F(RenderBumpTest, TheFlatBakerDrawsEachFaceInItsNormalsColour) {
	axObjText edgeOn;
	edgeOn.Material("bake/plain");
	edgeOn.Face({{0, -50, -50}, {0, 50, -50}, {0, 50, 50}}, {1, 0, 0});
	Model("edgeon_hi", edgeOn);
	ASSERT_EQ(RunEngine(tree,
				  "+renderbumpFlat models/bake/pyramid_hi.obj +renderbumpFlat - size 512 128 models/bake/flat_hi.obj "
				  "+renderbumpFlat - size 2048 2048 models/bake/pyramid_hi.obj +renderbumpFlat models/bake/edgeon_hi.obj "
				  "+renderbumpFlat models/bake/nothing.obj +quit",
				  true, out),
		0);
	EXPECT_TRUE(Has("Final image size: 256, 256\n")) << out.substr(0, 4000);
	EXPECT_TRUE(Has("writing models/bake/pyramid_hi_local.tga (256,256)\n"));
	EXPECT_TRUE(Has("Completed.\n"));
	EXPECT_TRUE(Has("writing models/bake/flat_hi_local.tga (512,128)\n"));
	EXPECT_TRUE(Has("renderBumpFlat: 2048 x 2048 does not fit the window ("));
	EXPECT_TRUE(Has("renderBumpFlat: bad bounds: (0.000000 -50.000000 -50.000000) to (0.000000 50.000000 50.000000)"));
	EXPECT_TRUE(Has("failed to load models/bake/nothing.obj"));

	const tga_t local = ReadTga(tree + "/S/brask/models/bake/pyramid_hi_local.tga");
	ASSERT_EQ(local.width, 256);
	ASSERT_EQ(local.height, 256);
	EXPECT_EQ(ReadTga(tree + "/S/brask/models/bake/pyramid_hi_color.tga").width, 256);
	// x runs across, z up the picture: the pyramid spans 8 of 100 units.
	auto at = [&](float x, float z) {
		return local.At(static_cast<int>((x + 50.0f) / 100.0f * 256.0f), static_cast<int>((50.0f - z) / 100.0f * 256.0f));
	};
	EXPECT_TRUE(Near(at(-30, 20), 128, 128, 255));
	EXPECT_TRUE(Near(at(2.5f, 0), 217, 128, 217));
	EXPECT_TRUE(Near(at(-2.5f, 0), 38, 128, 217));
	EXPECT_TRUE(Near(at(0, 2.5f), 128, 38, 217));
	EXPECT_TRUE(Near(at(0, -2.5f), 128, 217, 217));
	const tga_t wide = ReadTga(tree + "/S/brask/models/bake/flat_hi_local.tga");
	EXPECT_EQ(wide.width, 512);
	EXPECT_EQ(wide.height, 128);
}

} // namespace
