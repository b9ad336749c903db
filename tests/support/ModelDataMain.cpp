// Makes the shipped imported models: the test cube as OBJ, ASE, LightWave
// Maya ASCII and Collada files, a heightmap terrain, the cube's texture, and
// the banner, four frames of a waving cloth in MD3.
// Usage: model_data <out folder>.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/GameTree.h"
#include "tests/support/ImageFileWriter.h"
#include "tests/support/Md3Writer.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// A light grey tile framed by a darker border, so lit faces read as faces.
std::string CubeTexture() {
	axTestPicture picture;
	picture.width = picture.height = 64;
	for (int y = 0; y < 64; y++) {
		for (int x = 0; x < 64; x++) {
			const bool border = x < 4 || y < 4 || x >= 60 || y >= 60;
			const uint8_t v = border ? 96 : 208;
			picture.rgba.insert(picture.rgba.end(), {v, v, static_cast<uint8_t>(border ? 96 : 192), 255});
		}
	}
	return MakeTGA(picture, 2, 32, true);
}

// A hill on a plain: 17 x 17 samples, highest in the middle.
std::string Terrain() {
	std::vector<float> heights;
	for (int r = 0; r < 17; r++) {
		for (int c = 0; c < 17; c++) {
			const float dr = (r - 8) / 8.0f, dc = (c - 8) / 8.0f;
			heights.push_back(2.0f + 60.0f * std::exp(-3.0f * (dr * dr + dc * dc)));
		}
	}
	return WriteFLT(heights);
}

// The cube scaled on each axis about its middle.
meshDescription_t ScaledCube(float x, float y, float z) {
	meshDescription_t box = CubeMesh("textures/vorn/cube");
	for (axVec3 &p : box.positions) {
		p.x *= x;
		p.y *= y;
		p.z *= z;
	}
	return box;
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: model_data <out folder>\n");
		return 1;
	}
	const std::string out = argv[1];
	const meshDescription_t cube = CubeMesh();
	const struct {
		const char *name;
		std::string bytes;
	} files[] = {
		{"models/vorn/cube.obj", WriteOBJ(cube)},
		// The props: a crate and a barrel lying along its local z.
		{"models/props/crate.obj", WriteOBJ(CubeMesh("textures/vorn/cube"))},
		{"models/props/barrel.obj", WriteOBJ(CylinderMesh("textures/vorn/cube", 16.0f, 24.0f, 16))},
		// The barrel's shape in the world, its box (the crate stretched to the
		// barrel's height): a round one has more edges than a trace model holds.
		{"models/props/barrel_clip.obj", WriteOBJ(ScaledCube(1.0f, 1.0f, 1.5f))},
		// A chain's link: 4 x 4 across and 24 along its local z, about its
		// middle, as the chain's links are built.
		{"models/props/chain_link.obj", WriteOBJ(ScaledCube(0.125f, 0.125f, 0.75f))},
		// A pack of cells, 16 by 16 and 8 high.
		{"models/items/cells.obj", WriteOBJ(ScaledCube(0.5f, 0.5f, 0.25f))},
		// A pane of glass, 128 units square, cut into shards where it stands.
		{"models/props/pane.obj", WriteOBJ(PaneMesh("textures/props/glass", 1, 128.0f))},
		{"models/vorn/cube.ase", WriteASE(cube)},
		{"models/vorn/cube.lwo", WriteLWO2(cube)},
		{"models/vorn/cube.ma", WriteMayaASCII(cube)},
		{"models/vorn/cube.dae", WriteCollada(cube)},
		{"models/vorn/terrain.flt", Terrain()},
		{"textures/vorn/cube.tga", CubeTexture()},
		{"models/vorn/banner.md3", WriteMd3(ClothMd3(12, 9, 4, "textures/vorn/banner"))},
	};
	for (const auto &file : files) {
		if (!WriteTreeFile(out + "/" + file.name, file.bytes)) {
			std::fprintf(stderr, "model_data: cannot write %s\n", file.name);
			return 1;
		}
	}
	return 0;
}
