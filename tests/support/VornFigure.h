#ifndef VORN3_TESTS_SUPPORT_VORNFIGURE_H
#define VORN3_TESTS_SUPPORT_VORNFIGURE_H

#include <string>
#include <vector>

#include "tests/support/Md5AnimWriter.h"
#include "tests/support/Md5MeshWriter.h"

// The vorn, the game's own walking figure: 22 joints stored parents first,
// a box per bone (turned 45 degrees about the vertical, so that two faces
// look forward) with rigid weights and blended ones at the knees and
// elbows, about 72 units tall, facing +x.
namespace axVornFigure {

const int NUM_JOINTS = 22;
const char *const MATERIAL = "models/monsters/vorn/vorn";

axMd5Desc Mesh();

struct anim_t {
	// The file's base name: idle, walk, run, pain, death.
	const char *name;
	axMd5AnimDesc desc;
};
// The five animations; each frame's bounds come from skinning the mesh.
std::vector<anim_t> Anims();

// The figure's texture as a TGA file.
std::string Texture();

}  // namespace axVornFigure

#endif
