// The skeletal figure written in every skeletal format, each load of it equal to its md5mesh.
#ifndef VORN3_TESTS_SUPPORT_SKELETALWRITERS_H
#define VORN3_TESTS_SUPPORT_SKELETALWRITERS_H

#include <cstdint>
#include <map>
#include <string>

#include "tests/support/SkeletalFigure.h"

// The figure written in every skeletal format, each by its own rules, so that
// every static load of it equals its md5mesh: glTF triangles are written
// (a, c, b) and SMD vertex lines c, b, a for the md5's (a, b, c); SMD stores
// 1 - t; joints are in each format's own convention (PSK roots mirrored,
// glTF, IQM and SMD rotations as the conjugates of the md5's local ones).

// Little-endian bytes of a binary format.
struct axLittleBytes {
	std::string bytes;
	void U8(uint8_t v) { bytes += static_cast<char>(v); }
	void U16(uint16_t v);
	void U32(uint32_t v);
	void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
	void F32(float v);
	// A fixed-width name padded with zero bytes.
	void Name(const std::string &name, size_t width);
	void Pad(size_t alignment, char fill = '\0');
};

// One PSK or PSA chunk: its 32-byte header and the records.
std::string SkeletalChunk(const char *id, int recordSize, int count, const std::string &records);

std::string WritePsk(const axSkeletalFigure &figure);
// A PSK of WritePsk's whose bone records the parent given (-1 as exporters
// write a root's).
void SetPskParent(std::string &psk, int bone, int parent);
std::string WritePsa(const axSkeletalFigure &figure);
// Version 2 carries the animation; version 1 the mesh and joints only.
std::string WriteIqm(const axSkeletalFigure &figure, int version);
std::string WriteSmdModel(const axSkeletalFigure &figure);
std::string WriteSmdAnim(const axSkeletalFigure &figure);
// The glTF buffer, and the document naming it by the URI (a file beside the
// document or a data URI); a GLB holds both.
std::string WriteGltfBin(const axSkeletalFigure &figure);
std::string WriteGltf(const axSkeletalFigure &figure, const std::string &bufferUri);
std::string WriteGlb(const axSkeletalFigure &figure);
// A GLB container around a JSON text and a binary chunk.
std::string GlbContainer(const std::string &json, const std::string &bin);
// The base64 data URI of the bytes.
std::string DataUri(const std::string &bytes);

// The figure in the md5 text formats of version 6: bones with bind matrices
// and parent names; one key channel per joint and attribute, and the
// "boundsMin" channels whose "x" gives the rate and the frame count.
std::string WriteMd5MeshV6(const axSkeletalFigure &figure);
std::string WriteMd5AnimV6(const axSkeletalFigure &figure);
// figure_v6.md5mesh and walk_v6.md5anim by file name.
std::map<std::string, std::string> SkeletalV6Fixtures(const axSkeletalFigure &figure);
// def/md5convert_vorn.def: the entity definitions "md5convert/vorn_gltf",
// "md5convert/vorn_iqm", "md5convert/vorn_psk", "md5convert/vorn_smd" and
// "md5convert/vorn_v6" converting the fixtures below models/vorn/ (the v6
// ones in models/vorn/v6/) into models/vorn/def/<format>/.
std::string Md5ConvertVornDef();

// The whole fixture set by file name: figure.psk, walk.psa, figure.iqm,
// figure_v1.iqm, figure.smd, walk.smd, figure.gltf with figure.bin,
// figure_embedded.gltf, figure.glb and figure.md5meshs.
std::map<std::string, std::string> SkeletalFixtures(const axSkeletalFigure &figure);

#endif
