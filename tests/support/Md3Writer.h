// An MD3 file described field by field, written as the exporters lay it out.
#ifndef VORN3_TESTS_SUPPORT_MD3WRITER_H
#define VORN3_TESTS_SUPPORT_MD3WRITER_H

#include <cstdint>
#include <string>
#include <vector>

// An MD3 file described field by field, written little-endian as the
// exporters lay it out: header, frames, tags, then each surface with its
// shaders, triangles, texture coordinates and positions.
struct axMd3Desc {
	struct frame_t {
		float mins[3];
		float maxs[3];
	};
	struct surface_t {
		std::string name;
		std::vector<std::string> shaders;
		// -1: the header's frame count.
		int numFrames = -1;
		int numVerts = 0;
		// numVerts x numFrames positions of three 1/64 units, frame 0 first.
		std::vector<int16_t> xyz;
		// Two per vertex.
		std::vector<float> st;
		std::vector<int32_t> tris;
	};
	int version = 15;
	std::vector<frame_t> frames;
	int numTags = 0;
	std::vector<surface_t> surfaces;
};

// Byte offsets of the file's layout.
constexpr int MD3_HEADER_BYTES = 108;
constexpr int MD3_FRAME_BYTES = 56;
constexpr int MD3_TAG_BYTES = 112;
constexpr int MD3_SURFACE_BYTES = 108;
constexpr int MD3_SHADER_BYTES = 68;
// Fields of the header.
constexpr int MD3_HEADER_VERSION = 4;
constexpr int MD3_HEADER_NUM_FRAMES = 76;
constexpr int MD3_HEADER_NUM_TAGS = 80;
constexpr int MD3_HEADER_NUM_SURFACES = 84;
constexpr int MD3_HEADER_OFS_FRAMES = 92;
constexpr int MD3_HEADER_OFS_TAGS = 96;
constexpr int MD3_HEADER_OFS_SURFACES = 100;
constexpr int MD3_HEADER_OFS_END = 104;
// Fields of a surface header, from its start.
constexpr int MD3_SURFACE_NAME = 4;
constexpr int MD3_SURFACE_NUM_FRAMES = 72;
constexpr int MD3_SURFACE_NUM_SHADERS = 76;
constexpr int MD3_SURFACE_NUM_VERTS = 80;
constexpr int MD3_SURFACE_NUM_TRIANGLES = 84;
constexpr int MD3_SURFACE_OFS_TRIANGLES = 88;
constexpr int MD3_SURFACE_OFS_SHADERS = 92;
constexpr int MD3_SURFACE_OFS_ST = 96;
constexpr int MD3_SURFACE_OFS_XYZ = 100;
constexpr int MD3_SURFACE_OFS_END = 104;

std::string WriteMd3(const axMd3Desc &desc);

// The 32-bit little-endian value at the offset, and its replacement.
int32_t Md3Long(const std::string &file, int offset);
void SetMd3Long(std::string &file, int offset, int32_t value);

// A cloth of columns x rows vertices, 64 units wide and 48 high, hanging in
// the plane x = 0 facing -x with its top edge fixed, waved along x by one
// sine per frame; one surface of the material, texture coordinates 0 to 1.
axMd3Desc ClothMd3(int columns, int rows, int numFrames, const char *material);

// Three frames and two surfaces: "Head_1" (a quad of two triangles under
// "textures/md3/skin") and "Body" (a triangle under the same material),
// whose positions differ per frame.
axMd3Desc SampleMd3();

#endif
