// The shipped surfaces as the build draws them (the slice's, the network
// players' hides), through the image readers and programs their materials
// name.

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "renderer/image/ImageProgram.h"
#include "renderer/RenderMemory.h"
#include "tests/renderer/image/ImageTest.h"
#include "tests/support/ShippedData.h"
#include "tests/support/SurfaceImages.h"

namespace {

class ShippedSurfacesTest : public ImageTest {
protected:
	// The shipped image loaded from the generated tree.
	axLoadedImage Shipped(const std::string &name) {
		files.AddFile(name, ShippedGeneratedFile(name));
		return LoadImage(name.c_str());
	}
	// Mean absolute difference of the channels' sum between texels a
	// column (or row) apart, over the picture or across its wrap only.
	static double Step(const axLoadedImage &image, bool across, bool wrap) {
		const auto sum = [&image](int x, int y) {
			const uint8_t *p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
			return p[0] + p[1] + p[2];
		};
		double total = 0.0;
		int count = 0;
		const int n = across ? image.width : image.height, m = across ? image.height : image.width;
		for (int i = wrap ? n - 1 : 0; i < n - (wrap ? 0 : 1); i++) {
			for (int j = 0; j < m; j++) {
				const int a = i, b = (i + 1) % n;
				total += std::abs(across ? sum(a, j) - sum(b, j) : sum(j, a) - sum(j, b));
				count++;
			}
		}
		return total / count;
	}
	static double Mean(const axLoadedImage &image) {
		double total = 0.0;
		for (size_t i = 0; i < image.rgba.size(); i += 4) {
			total += image.rgba[i];
		}
		return total / static_cast<double>(image.rgba.size() / 4);
	}
};

// A material's stage as its declaration in the text gives it: the map's
// program and the colour the stage multiplies it by.
struct axStageSpec {
	std::string map;
	float color[3] = {1.0f, 1.0f, 1.0f};
};

axStageSpec StageOf(const std::string &text, const std::string &material) {
	axStageSpec stage;
	const size_t at = text.find("\n" + material + "\n");
	if (at == std::string::npos) {
		return stage;
	}
	std::istringstream lines(text.substr(at + material.size() + 2));
	std::string line;
	while (std::getline(lines, line) && line != "}") {
		std::istringstream words(line);
		std::string word, value;
		words >> word >> std::ws;
		std::getline(words, value);
		const char *const channels[] = {"red", "green", "blue"};
		for (int c = 0; c < 3; c++) {
			if (word == channels[c] || word == "rgb") {
				stage.color[c] = std::stof(value);
			}
		}
		if (word == "map") {
			stage.map = value;
		}
	}
	return stage;
}

bool PowerOfTwoUpTo512(int size) {
	return size >= 1 && size <= 512 && (size & (size - 1)) == 0;
}

TEST_F(ShippedSurfacesTest, EverySurfaceHasItsThreeMapsOfOneShape) {
	for (const axSurfaceSpec &spec : SliceSurfaces()) {
		const std::string base = std::string("textures/slice/") + spec.name;
		const axLoadedImage diffuse = Shipped(base + "_d.tga"), height = Shipped(base + "_h.tga"),
							specular = Shipped(base + "_s.tga");
		ASSERT_FALSE(diffuse.rgba.empty() || height.rgba.empty() || specular.rgba.empty()) << spec.name;
		for (const axLoadedImage *image : {&diffuse, &height, &specular}) {
			EXPECT_TRUE(PowerOfTwoUpTo512(image->width) && PowerOfTwoUpTo512(image->height)) << spec.name;
			EXPECT_EQ(image->width * diffuse.height, image->height * diffuse.width) << spec.name;
		}
		EXPECT_EQ(height.width, diffuse.width) << spec.name;
	}
}

TEST_F(ShippedSurfacesTest, TheRepeatingSurfacesRunOnAcrossTheirEdges) {
	// A tile's last column meets its first as any column meets the next;
	// the walls' tile stands floor to ceiling, so it runs on along them only.
	for (const char *name : {"wall", "floor", "ceiling"}) {
		const axLoadedImage diffuse = Shipped(std::string("textures/slice/") + name + "_d.tga");
		ASSERT_FALSE(diffuse.rgba.empty()) << name;
		for (bool across : {true, false}) {
			if (across || std::string(name) != "wall") {
				EXPECT_LT(Step(diffuse, across, true), 2.0 * Step(diffuse, across, false) + 4.0) << name << across;
			}
		}
	}
}

TEST_F(ShippedSurfacesTest, HeightMapsGiveReliefAndMetalShinesWhereConcreteDoesNot) {
	for (const axSurfaceSpec &spec : SliceSurfaces()) {
		const std::string name = std::string("textures/slice/") + spec.name + "_h.tga";
		files.AddFile(name, ShippedGeneratedFile(name));
		uint8_t *pic = nullptr;
		int width = 0, height = 0, depth = 0;
		int32_t timestamp = 0;
		R_LoadProgramImage(("heightmap(" + name + ", 4)").c_str(), &pic, &width, &height, &timestamp, &depth);
		ASSERT_NE(pic, nullptr) << spec.name;
		// Grooves, seams, rivets and bolts: some of every surface's normals
		// lean by more than about ten degrees.
		int leaning = 0;
		for (int i = 0; i < width * height; i++) {
			leaning += std::abs(pic[i * 4] - 128) > 22 || std::abs(pic[i * 4 + 1] - 128) > 22;
		}
		R_StaticFree(pic);
		EXPECT_GT(leaning * 25, width * height) << spec.name;
	}
	const double concrete = Mean(Shipped("textures/slice/wall_s.tga"));
	EXPECT_LT(concrete, 20.0);
	for (const char *metal : {"floor", "trim", "lift"}) {
		EXPECT_GT(Mean(Shipped(std::string("textures/slice/") + metal + "_s.tga")), 4.0 * concrete) << metal;
	}
}

TEST_F(ShippedSurfacesTest, EachPlayerHideShowsItsOwnColour) {
	// The hide's own paint is olive, with little blue in it: a blue team's
	// tint over it would look dark green.
	const std::string hide = "models/monsters/vorn/vorn.tga";
	files.AddFile(hide, ShippedGeneratedFile(hide));
	const std::string materials = ShippedSourceFile("materials/vorn.mtr");
	const struct {
		const char *colour;
		int channel;
	} tints[] = {{"red", 0}, {"green", 1}, {"blue", 2}};
	for (const auto &tint : tints) {
		const axStageSpec stage = StageOf(materials, std::string("models/characters/player/vorn_") + tint.colour);
		ASSERT_FALSE(stage.map.empty()) << tint.colour;
		uint8_t *pic = nullptr;
		int width = 0, height = 0, depth = 0;
		int32_t timestamp = 0;
		R_LoadProgramImage(stage.map.c_str(), &pic, &width, &height, &timestamp, &depth);
		ASSERT_NE(pic, nullptr) << stage.map;
		double mean[3] = {0.0, 0.0, 0.0};
		for (int i = 0; i < width * height; i++) {
			for (int c = 0; c < 3; c++) {
				mean[c] += pic[i * 4 + c] * stage.color[c] / (width * height);
			}
		}
		R_StaticFree(pic);
		for (int c = 0; c < 3; c++) {
			if (c != tint.channel) {
				EXPECT_GT(mean[tint.channel], 1.5 * mean[c]) << tint.colour << " over channel " << c;
			}
		}
	}
}

TEST_F(ShippedSurfacesTest, TheBuildsImagesAreWhatTheGeneratorPaintsEveryRun) {
	const std::vector<axSurfaceSpec> specs = SliceSurfaces();
	const auto crate = std::find_if(specs.begin(), specs.end(), [](const axSurfaceSpec &s) { return s.name == std::string("crate"); });
	ASSERT_NE(crate, specs.end());
	const axSurfaceImages painted = PaintSurface(crate->paint, crate->width, crate->height, crate->texelsPerUnit, crate->glossShrink);
	EXPECT_EQ(painted.diffuse, ShippedGeneratedFile("textures/slice/crate_d.tga"));
	EXPECT_EQ(painted.height, ShippedGeneratedFile("textures/slice/crate_h.tga"));
	EXPECT_EQ(painted.specular, ShippedGeneratedFile("textures/slice/crate_s.tga"));
}

}  // namespace
