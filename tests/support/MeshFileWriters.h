// One mesh written in each imported model format, for the readers to load back alike.
#ifndef VORN3_TESTS_SUPPORT_MESHFILEWRITERS_H
#define VORN3_TESTS_SUPPORT_MESHFILEWRITERS_H

#include <string>
#include <vector>

#include "lib/math/Vector.h"

// One mesh written in each imported model format, so that every reader
// loads it back to the same surfaces in the engine's axes (z up) and winding.
struct meshObject_t {
	int material;
	// Three position indexes per triangle, in the engine's winding.
	std::vector<int> corners;
};

struct meshDescription_t {
	std::vector<axVec3> positions;
	// The engine's texture coordinates, one per position.
	std::vector<axVec2> texCoords;
	std::vector<std::string> materials;
	std::vector<meshObject_t> objects;

	int NumTriangles() const;
	void Bounds(axVec3 &mins, axVec3 &maxs) const;
};

// A cube of 24 corners and 12 triangles from -16 to 16 with one material.
meshDescription_t CubeMesh(const char *material = "textures/vorn/cube");
// A closed cylinder about the z axis of the sides' count, one material.
meshDescription_t CylinderMesh(const char *material, float radius, float halfHeight, int sides);
// Three boxes in a row, the outer two of the first material and the middle
// one of the second.
meshDescription_t TwoMaterialMesh();
// A cube of `divisions` squares per side edge on every face: a large mesh.
meshDescription_t DividedCubeMesh(int divisions);
// A square pane in the y-z plane about the origin, facing -x: cells x
// cells squares of the size, each two triangles cut along the same diagonal.
meshDescription_t PaneMesh(const char *material, int cells, float cell);

// Material paths are written below the OS directory "C:/vorn/base/".
std::string WriteOBJ(const meshDescription_t &mesh);
std::string WriteASE(const meshDescription_t &mesh);
std::string WriteLWO2(const meshDescription_t &mesh);
std::string WriteLWOB(const meshDescription_t &mesh);
std::string WriteMayaASCII(const meshDescription_t &mesh);
// Declares Z_UP; positions as given.
std::string WriteCollada(const meshDescription_t &mesh);
// A square grid of heights, row by row, as big-endian floats.
std::string WriteFLT(const std::vector<float> &heights);

// Big-endian fields of the binary formats.
void AppendBigU2(std::string &out, int value);
void AppendBigU4(std::string &out, unsigned int value);
void AppendBigF4(std::string &out, float value);
// A LightWave chunk (four-character id, 32-bit size, the data padded) or
// sub-chunk (16-bit size).
std::string LwoChunk(const char *id, const std::string &data);
std::string LwoSubChunk(const char *id, const std::string &data);
// A zero-terminated string padded to an even length.
std::string LwoString(const std::string &text);
// "FORM", its size and the form type, around the chunks.
std::string LwoForm(const char *type, const std::string &chunks);

#endif
