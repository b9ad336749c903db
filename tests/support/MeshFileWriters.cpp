// Writing one mesh in each imported model format, and the cube and cylinder meshes.
#include "tests/support/MeshFileWriters.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Put before material names where a format names an image by its full path, so that
// "textures/vorn/cube" becomes "C:/vorn/base/textures/vorn/cube" in the ASE and Maya files.
const char *const OS_BASE = "C:/vorn/base/";

std::string Format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *fmt, ...) {
	// Text past 1023 characters is cut, so the writers append long lists one entry at a time
	// instead of formatting them in one call.
	char buffer[1024];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(buffer, sizeof(buffer), fmt, args);
	va_end(args);
	return buffer;
}

// Appends a box's 24 corners and 12 triangles, the faces wound as the
// engine's default box is.
void AddBox(meshDescription_t &mesh, meshObject_t &object, const axVec3 &center, float half) {
	// Corners as signs about the centre, each face clockwise seen from outside. The first is the
	// +z face: from above it runs top left, top right, bottom right, bottom left.
	static const float faces[6][4][3] = {
		{{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
		{{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}},
		{{1, -1, 1}, {1, 1, 1}, {1, 1, -1}, {1, -1, -1}},
		{{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}},
		{{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
		{{-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}},
	};
	static const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	// Each face repeats the texture two rows below the last, so no two faces
	// share a texture coordinate at a corner.
	float row = 0.0f;
	for (const auto &face : faces) {
		// Corners index the list shared by the whole mesh, so each face starts at the current
		// size; a second box starts at 24. Positions and texture coordinates grow together, which
		// lets one index serve for both.
		const int n = static_cast<int>(mesh.positions.size());
		for (int i = 0; i < 4; i++) {
			mesh.positions.push_back(center + axVec3(face[i][0], face[i][1], face[i][2]) * half);
			mesh.texCoords.push_back(axVec2(st[i][0], st[i][1] + row));
		}
		row += 2.0f;
		// Splits the four corners along the diagonal from 0 to 2; both triangles keep the face's
		// winding.
		for (int k : {0, 1, 2, 0, 2, 3}) {
			object.corners.push_back(n + k);
		}
	}
}

// The outward normal of a triangle in the engine's winding (clockwise seen
// from outside).
axVec3 FaceNormal(const meshDescription_t &mesh, const int *c) {
	const axVec3 &a = mesh.positions[c[0]];
	// Unit length without the math library's tables: the model data
	// generator runs without the engine.
	const axVec3 n = (mesh.positions[c[2]] - a).Cross(mesh.positions[c[1]] - a);
	return n * (1.0f / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z));
}

}  // namespace

int meshDescription_t::NumTriangles() const {
	int total = 0;
	for (const meshObject_t &object : objects) {
		total += static_cast<int>(object.corners.size() / 3);
	}
	return total;
}

void meshDescription_t::Bounds(axVec3 &mins, axVec3 &maxs) const {
	// Starts from the first position rather than from zero, so a mesh lying away from the origin
	// gets tight bounds. The mesh must have at least one position.
	mins = maxs = positions[0];
	for (const axVec3 &p : positions) {
		for (int k = 0; k < 3; k++) {
			mins[k] = p[k] < mins[k] ? p[k] : mins[k];
			maxs[k] = p[k] > maxs[k] ? p[k] : maxs[k];
		}
	}
}

meshDescription_t CubeMesh(const char *material) {
	meshDescription_t mesh;
	mesh.materials.push_back(material);
	mesh.objects.push_back({0, {}});
	// A half size of 16 gives a cube 32 units wide about the origin, with 24 positions and 12
	// triangles.
	AddBox(mesh, mesh.objects[0], axVec3(0, 0, 0), 16.0f);
	return mesh;
}

// A flat square grid in the plane x = 0, centred on the origin, with its triangles facing -x.
// Neighbouring cells share their corners, so there are (cells + 1) squared positions. Two cells of
// size 8 give half = 8 and coordinates -8, 0 and 8 along both y and z.
meshDescription_t PaneMesh(const char *material, int cells, float cell) {
	meshDescription_t mesh;
	mesh.materials.push_back(material);
	mesh.objects.push_back({0, {}});
	const float half = static_cast<float>(cells) * cell * 0.5f;
	for (int z = 0; z <= cells; z++) {
		for (int y = 0; y <= cells; y++) {
			mesh.positions.push_back(axVec3(0.0f, static_cast<float>(y) * cell - half, static_cast<float>(z) * cell - half));
			mesh.texCoords.push_back(
				axVec2(static_cast<float>(y) / static_cast<float>(cells), static_cast<float>(z) / static_cast<float>(cells)));
		}
	}
	// A row has one more corner than it has cells. With two cells row is 3, and the first cell
	// makes triangles 0, 1, 4 and 0, 4, 3.
	const int row = cells + 1;
	for (int z = 0; z < cells; z++) {
		for (int y = 0; y < cells; y++) {
			const int c = z * row + y;
			for (int k : {c, c + 1, c + row + 1, c, c + row + 1, c + row}) {
				mesh.objects[0].corners.push_back(k);
			}
		}
	}
	return mesh;
}

// Builds the cylinder about the z axis, side by side. Each side has corners of its own: four for
// the wall and three for each cap, so 8 sides give 80 positions and 32 triangles. halfHeight must
// be above zero, because the sign of z tells the top cap from the bottom one.
meshDescription_t CylinderMesh(const char *material, float radius, float halfHeight, int sides) {
	meshDescription_t mesh;
	mesh.materials.push_back(material);
	mesh.objects.push_back({0, {}});
	meshObject_t &object = mesh.objects[0];
	const float step = 6.2831853f / static_cast<float>(sides);
	const auto ring = [&](int i, float z) {
		// The wrap makes the last side end on exactly the same position as the first begins, with
		// no rounding gap at the seam.
		const float a = step * static_cast<float>(i % sides);
		return axVec3(radius * std::cos(a), radius * std::sin(a), z);
	};
	for (int i = 0; i < sides; i++) {
		const float s0 = static_cast<float>(i) / static_cast<float>(sides);
		// Not wrapped as the angle is: the last side runs up to 1, where a wrap to 0 would draw
		// the whole texture backwards across it.
		const float s1 = static_cast<float>(i + 1) / static_cast<float>(sides);
		// The side, clockwise seen from outside: from the next corner back.
		const int n = static_cast<int>(mesh.positions.size());
		mesh.positions.insert(mesh.positions.end(),
			{ring(i + 1, halfHeight), ring(i, halfHeight), ring(i, -halfHeight), ring(i + 1, -halfHeight)});
		mesh.texCoords.insert(mesh.texCoords.end(), {axVec2(s1, 0), axVec2(s0, 0), axVec2(s0, 1), axVec2(s1, 1)});
		for (int k : {0, 1, 2, 0, 2, 3}) {
			object.corners.push_back(n + k);
		}
		// The caps, each a fan about its middle.
		for (const float z : {halfHeight, -halfHeight}) {
			const int c = static_cast<int>(mesh.positions.size());
			mesh.positions.insert(mesh.positions.end(), {axVec3(0, 0, z), ring(i, z), ring(i + 1, z)});
			mesh.texCoords.insert(mesh.texCoords.end(), {axVec2(0.5f, 0.5f), axVec2(s0, 0), axVec2(s1, 0)});
			// The ring runs counter-clockwise seen from above, so the top cap takes its two rim
			// corners in reverse to be clockwise from outside. Seen from below the ring is already
			// clockwise.
			if (z > 0.0f) {
				object.corners.insert(object.corners.end(), {c, c + 2, c + 1});
			} else {
				object.corners.insert(object.corners.end(), {c, c + 1, c + 2});
			}
		}
	}
	return mesh;
}

meshDescription_t TwoMaterialMesh() {
	meshDescription_t mesh;
	mesh.materials = {"textures/vorn/cube", "textures/vorn/crate"};
	for (int i = 0; i < 3; i++) {
		// The middle box alone uses the second material, so the first and third objects share a
		// material without being neighbours.
		mesh.objects.push_back({i == 1 ? 1 : 0, {}});
		// Boxes 32 wide at x = 0, 48 and 96 leave gaps of 16, so no two touch. AddBox appends to
		// the shared positions but never to the objects, so the reference passed here stays valid
		// throughout.
		AddBox(mesh, mesh.objects.back(), axVec3(48.0f * i, 0, 0), 16.0f);
	}
	return mesh;
}

// A cube 32 wide whose faces are each cut into divisions by divisions cells. That makes 6 *
// (divisions + 1)^2 positions and 12 * divisions^2 triangles, so 1 gives 24 and 12. divisions must
// be at least 1, as the coordinates are divided by it.
meshDescription_t DividedCubeMesh(int divisions) {
	meshDescription_t mesh;
	mesh.materials.push_back("textures/vorn/cube");
	mesh.objects.push_back({0, {}});
	meshObject_t &object = mesh.objects[0];
	// Each face a grid of its own corners, so faces meet only by welding.
	for (int axis = 0; axis < 3; axis++) {
		for (int side = -1; side <= 1; side += 2) {
			const int n = static_cast<int>(mesh.positions.size());
			for (int j = 0; j <= divisions; j++) {
				for (int i = 0; i <= divisions; i++) {
					// The ends come out as exactly -16 and 16, and faces step through the same
					// values between them, so positions along a shared edge are equal and can be
					// welded.
					const float a = -16.0f + 32.0f * i / divisions;
					const float b = -16.0f + 32.0f * j / divisions;
					axVec3 p;
					p[axis] = 16.0f * side;
					// The two in-plane axes change places on the negative side. This mirrors the
					// grid, so the one index pattern below winds outward on both sides.
					p[(axis + 1) % 3] = side > 0 ? a : b;
					p[(axis + 2) % 3] = side > 0 ? b : a;
					mesh.positions.push_back(p);
					mesh.texCoords.push_back(axVec2(static_cast<float>(i) / divisions, static_cast<float>(j) / divisions));
				}
			}
			for (int j = 0; j < divisions; j++) {
				for (int i = 0; i < divisions; i++) {
					const int v = n + j * (divisions + 1) + i;
					// The next row starts divisions + 1 further on. With two divisions the first
					// cell is n, n + 4, n + 1 and n, n + 3, n + 4.
					for (int k : {v, v + divisions + 2, v + 1, v, v + divisions + 1, v + divisions + 2}) {
						object.corners.push_back(k);
					}
				}
			}
		}
	}
	return mesh;
}

// OBJ stores (x, y, z) as (x, z, -y), its texture rows from the bottom and
// its triangles wound the other way.
std::string WriteOBJ(const meshDescription_t &mesh) {
	std::string out = "# written by the tests\n";
	for (const axVec3 &p : mesh.positions) {
		out += Format("v %.6f %.6f %.6f\n", p.x, p.z, -p.y);
	}
	for (const axVec2 &st : mesh.texCoords) {
		out += Format("vt %.6f %.6f\n", st.x, 1.0f - st.y);
	}
	// Runs on across objects, since OBJ numbers its normals through the whole file and not by
	// group.
	int numNormals = 0;
	for (size_t i = 0; i < mesh.objects.size(); i++) {
		const meshObject_t &object = mesh.objects[i];
		out += Format("g object%d\nusemtl %s\n", static_cast<int>(i), mesh.materials[object.material].c_str());
		for (size_t c = 0; c + 2 < object.corners.size(); c += 3) {
			const axVec3 n = FaceNormal(mesh, &object.corners[c]);
			out += Format("vn %.6f %.6f %.6f\n", n.x, n.y, n.z);
			// OBJ counts from 1, and the corners are taken last to first to turn the winding.
			// Corners 0, 1, 2 of the first triangle give "f 3/3/1 2/2/1 1/1/1"; position and
			// texture index are equal because the two lists run in parallel.
			const int a = object.corners[c + 2] + 1, b = object.corners[c + 1] + 1, d = object.corners[c] + 1;
			const int normal = ++numNormals;
			out += Format("f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, normal, b, b, normal, d, d, normal);
		}
	}
	return out;
}

// ASE keeps the axes; a face's corners A, B, C load as 0, 2, 1.
std::string WriteASE(const meshDescription_t &mesh) {
	std::string out = "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"written by the tests\"\n";
	out += Format("*MATERIAL_LIST {\n\t*MATERIAL_COUNT %d\n", static_cast<int>(mesh.materials.size()));
	for (size_t i = 0; i < mesh.materials.size(); i++) {
		out += Format("\t*MATERIAL %d {\n\t\t*MATERIAL_NAME \"m%d\"\n\t\t*MATERIAL_CLASS \"Standard\"\n",
			static_cast<int>(i), static_cast<int>(i));
		out += Format("\t\t*MAP_DIFFUSE {\n\t\t\t*BITMAP \"%s%s\"\n", OS_BASE, mesh.materials[i].c_str());
		out += "\t\t\t*UVW_U_OFFSET 0.0000\n\t\t\t*UVW_V_OFFSET 0.0000\n\t\t\t*UVW_U_TILING 1.0000\n"
			   "\t\t\t*UVW_V_TILING 1.0000\n\t\t\t*UVW_ANGLE 0.0000\n\t\t}\n\t}\n";
	}
	out += "}\n";
	for (size_t i = 0; i < mesh.objects.size(); i++) {
		const meshObject_t &object = mesh.objects[i];
		const int numFaces = static_cast<int>(object.corners.size() / 3);
		out += Format("*GEOMOBJECT {\n\t*NODE_NAME \"object%d\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"object%d\"\n",
			static_cast<int>(i), static_cast<int>(i));
		out += "\t\t*TM_ROW0 1.0000 0.0000 0.0000\n\t\t*TM_ROW1 0.0000 1.0000 0.0000\n"
			   "\t\t*TM_ROW2 0.0000 0.0000 1.0000\n\t\t*TM_ROW3 0.0000 0.0000 0.0000\n\t}\n";
		// Every object repeats the mesh's full vertex list, so its corners can be written without
		// renumbering, even though it uses only some of the vertices.
		out += Format("\t*MESH {\n\t\t*TIMEVALUE 0\n\t\t*MESH_NUMVERTEX %d\n\t\t*MESH_NUMFACES %d\n",
			static_cast<int>(mesh.positions.size()), numFaces);
		out += "\t\t*MESH_VERTEX_LIST {\n";
		for (size_t v = 0; v < mesh.positions.size(); v++) {
			const axVec3 &p = mesh.positions[v];
			out += Format("\t\t\t*MESH_VERTEX %d\t%.4f\t%.4f\t%.4f\n", static_cast<int>(v), p.x, p.y, p.z);
		}
		out += "\t\t}\n\t\t*MESH_FACE_LIST {\n";
		for (int f = 0; f < numFaces; f++) {
			const int *c = &object.corners[f * 3];
			out += Format("\t\t\t*MESH_FACE %d:\tA: %d B: %d C: %d AB: 1 BC: 1 CA: 1\t*MESH_SMOOTHING 0\t*MESH_MTLID 0\n",
				f, c[0], c[2], c[1]);
		}
		out += Format("\t\t}\n\t\t*MESH_NUMTVERTEX %d\n\t\t*MESH_TVERTLIST {\n", static_cast<int>(mesh.texCoords.size()));
		for (size_t v = 0; v < mesh.texCoords.size(); v++) {
			// The texture's second coordinate is turned over, as in the other writers: 0.25 from
			// the top is stored as 0.75 from the bottom.
			out += Format("\t\t\t*MESH_TVERT %d\t%.4f\t%.4f\t0.0000\n", static_cast<int>(v), mesh.texCoords[v].x,
				1.0f - mesh.texCoords[v].y);
		}
		out += Format("\t\t}\n\t\t*MESH_NUMTVFACES %d\n\t\t*MESH_TFACELIST {\n", numFaces);
		for (int f = 0; f < numFaces; f++) {
			const int *c = &object.corners[f * 3];
			// Must keep the A, B, C order of the face list above, as texture corners are matched
			// to face corners by place.
			out += Format("\t\t\t*MESH_TFACE %d\t%d\t%d\t%d\n", f, c[0], c[2], c[1]);
		}
		out += "\t\t}\n\t\t*MESH_NORMALS {\n";
		for (int f = 0; f < numFaces; f++) {
			const int *c = &object.corners[f * 3];
			const axVec3 n = FaceNormal(mesh, c);
			out += Format("\t\t\t*MESH_FACENORMAL %d\t%.4f\t%.4f\t%.4f\n", f, n.x, n.y, n.z);
			// The same corner order again; all three corners get the flat face normal, so edges
			// stay hard.
			for (int k : {0, 2, 1}) {
				out += Format("\t\t\t\t*MESH_VERTEXNORMAL %d\t%.4f\t%.4f\t%.4f\n", c[k], n.x, n.y, n.z);
			}
		}
		// The object picks its material by index into the list at the top of the file, so that
		// list must keep the mesh's order.
		out += Format("\t\t}\n\t}\n\t*MATERIAL_REF %d\n}\n", object.material);
	}
	return out;
}

// High byte first, as LightWave files store numbers: 0x1234 becomes 12 34. Only the low 16 bits
// are written.
void AppendBigU2(std::string &out, int value) {
	out += static_cast<char>((value >> 8) & 0xFF);
	out += static_cast<char>(value & 0xFF);
}

void AppendBigU4(std::string &out, unsigned int value) {
	for (int shift = 24; shift >= 0; shift -= 8) {
		out += static_cast<char>((value >> shift) & 0xFF);
	}
}

void AppendBigF4(std::string &out, float value) {
	uint32_t bits;
	// Copies the bits instead of converting the value, so 1.0 is written as 3F 80 00 00.
	std::memcpy(&bits, &value, 4);
	AppendBigU4(out, bits);
}

// Ends the text with a zero byte and pads it to an even length, as LightWave strings need. "cube"
// takes 5 bytes with its zero and is padded to 6, while "abc" takes 4 and gets no padding.
std::string LwoString(const std::string &text) {
	std::string out = text;
	out += '\0';
	if (out.size() & 1) {
		out += '\0';
	}
	return out;
}

std::string LwoChunk(const char *id, const std::string &data) {
	std::string out(id, 4);
	// The size leaves out the padding byte added below, which a reader skips by itself. Five bytes
	// of data give a size of 5 and a chunk of 14 bytes: name, size, data and one zero.
	AppendBigU4(out, static_cast<unsigned int>(data.size()));
	out += data;
	if (data.size() & 1) {
		out += '\0';
	}
	return out;
}

std::string LwoSubChunk(const char *id, const std::string &data) {
	std::string out(id, 4);
	// Differs from a chunk in having a two-byte size, so the data must stay below 65536 bytes.
	AppendBigU2(out, static_cast<int>(data.size()));
	out += data;
	if (data.size() & 1) {
		out += '\0';
	}
	return out;
}

std::string LwoForm(const char *type, const std::string &chunks) {
	std::string out = "FORM";
	// The size covers the four-letter type as well as the chunks but not "FORM" and the size
	// itself: 100 bytes of chunks are stored as 104.
	AppendBigU4(out, static_cast<unsigned int>(chunks.size() + 4));
	out += std::string(type, 4);
	return out + chunks;
}

namespace {

// A LightWave index: two bytes below 0xFF00, else 0xFF and three bytes.
void AppendIndex(std::string &out, int value) {
	// A first byte of FF marks the long form, so the short form has to stop at 0xFEFF. 0xFEFF is
	// written as FE FF and 0xFF00 as FF 00 FF 00. The value must fit in 24 bits.
	if (value < 0xFF00) {
		AppendBigU2(out, value);
	} else {
		AppendBigU4(out, 0xFF000000u | static_cast<unsigned int>(value));
	}
}

// LightWave stores (x, y, z) as (x, z, y).
std::string LwoPoints(const meshDescription_t &mesh) {
	std::string points;
	// Points keep the mesh's order, so corner indices go into the polygon lists unchanged.
	// Swapping two axes mirrors the mesh, and the writers accordingly keep the corner order
	// instead of reversing it.
	for (const axVec3 &p : mesh.positions) {
		AppendBigF4(points, p.x);
		AppendBigF4(points, p.z);
		AppendBigF4(points, p.y);
	}
	return LwoChunk("PNTS", points);
}

// A white surface of the old or new form.
std::string LwoWhiteSurface(const std::string &name, bool oldFormat) {
	// The name has to match the material's entry in the TAGS or SRFS list, which is how polygons
	// find their surface.
	std::string data = LwoString(name);
	if (oldFormat) {
		// The length is given because the text holds a zero byte, where a plain C string would
		// end.
		data += LwoSubChunk("COLR", std::string("\xff\xff\xff\0", 4));
		return LwoChunk("SURF", data);
	}
	data += LwoString("");
	std::string color;
	AppendBigF4(color, 1.0f);
	AppendBigF4(color, 1.0f);
	AppendBigF4(color, 1.0f);
	// In the new form each value is followed by the index of an envelope that animates it; 0 means
	// none.
	AppendBigU2(color, 0);
	data += LwoSubChunk("COLR", color);
	std::string diffuse;
	AppendBigF4(diffuse, 1.0f);
	AppendBigU2(diffuse, 0);
	data += LwoSubChunk("DIFF", diffuse);
	return LwoChunk("SURF", data);
}

}  // namespace

std::string WriteLWO2(const meshDescription_t &mesh) {
	std::string tags;
	for (const std::string &material : mesh.materials) {
		tags += LwoString(material);
	}
	// Polygons refer to these names by position, so they are written in material order, one for
	// each material.
	std::string chunks = LwoChunk("TAGS", tags);
	std::string layer;
	AppendBigU2(layer, 0);
	AppendBigU2(layer, 0);
	AppendBigF4(layer, 0.0f);
	AppendBigF4(layer, 0.0f);
	AppendBigF4(layer, 0.0f);
	layer += LwoString("");
	chunks += LwoChunk("LAYR", layer);
	chunks += LwoPoints(mesh);
	// A texture map with two values per point. One entry for each point is enough, because the
	// mesh gives corners with different texture coordinates positions of their own.
	std::string uv = "TXUV";
	AppendBigU2(uv, 2);
	uv += LwoString("txuv");
	for (size_t i = 0; i < mesh.texCoords.size(); i++) {
		AppendIndex(uv, static_cast<int>(i));
		AppendBigF4(uv, mesh.texCoords[i].x);
		AppendBigF4(uv, 1.0f - mesh.texCoords[i].y);
	}
	chunks += LwoChunk("VMAP", uv);
	std::string polygons = "FACE";
	std::string surfaceTags = "SURF";
	// Counts on through all objects, as they share a single polygon list in one layer. The tag
	// list pairs this number with a material index.
	int polygon = 0;
	for (const meshObject_t &object : mesh.objects) {
		for (size_t c = 0; c + 2 < object.corners.size(); c += 3) {
			AppendBigU2(polygons, 3);
			for (int k = 0; k < 3; k++) {
				AppendIndex(polygons, object.corners[c + k]);
			}
			AppendIndex(surfaceTags, polygon++);
			AppendIndex(surfaceTags, object.material);
		}
	}
	chunks += LwoChunk("POLS", polygons);
	chunks += LwoChunk("PTAG", surfaceTags);
	for (const std::string &material : mesh.materials) {
		chunks += LwoWhiteSurface(material, false);
	}
	return LwoForm("LWO2", chunks);
}

// The old form has two-byte point indices, so the mesh may have no more than 65536 positions. No
// texture coordinates are written.
std::string WriteLWOB(const meshDescription_t &mesh) {
	std::string names;
	for (const std::string &material : mesh.materials) {
		names += LwoString(material);
	}
	// An old layer: its number, flags and name.
	std::string chunks = LwoChunk("LAYR", std::string("\0\1\0\0", 4) + LwoString("layer"));
	chunks += LwoPoints(mesh) + LwoChunk("SRFS", names);
	std::string polygons;
	for (const meshObject_t &object : mesh.objects) {
		for (size_t c = 0; c + 2 < object.corners.size(); c += 3) {
			AppendBigU2(polygons, 3);
			for (int k = 0; k < 3; k++) {
				AppendBigU2(polygons, object.corners[c + k]);
			}
			// Surfaces count from 1 here, unlike the tags of the new form: material 0 is written
			// as 1. A triangle takes ten bytes, for its count, three points and surface.
			AppendBigU2(polygons, object.material + 1);
		}
	}
	chunks += LwoChunk("POLS", polygons);
	for (const std::string &material : mesh.materials) {
		chunks += LwoWhiteSurface(material, true);
	}
	return LwoForm("LWOB", chunks);
}

// Maya stores (x, y, z) as (x, z, -y); faces are edge loops whose second and
// third corners load exchanged.
std::string WriteMayaASCII(const meshDescription_t &mesh) {
	std::string out = "//Maya ASCII 2008 scene\n//Name: written by the tests\nrequires maya \"2008\";\n";
	// Each material becomes a chain of three nodes, shading group, shader and image file, named by
	// index so that the connections at the end can find them.
	for (size_t m = 0; m < mesh.materials.size(); m++) {
		const int i = static_cast<int>(m);
		out += Format("createNode lambert -n \"material%d\";\n", i);
		out += Format("createNode shadingEngine -n \"material%dSG\";\n", i);
		out += Format("createNode file -n \"file%d\";\n\tsetAttr \".ftn\" -type \"string\" \"%s%s\";\n", i, OS_BASE,
			mesh.materials[m].c_str());
	}
	for (size_t o = 0; o < mesh.objects.size(); o++) {
		const meshObject_t &object = mesh.objects[o];
		const int i = static_cast<int>(o);
		const int numFaces = static_cast<int>(object.corners.size() / 3);
		const int numPositions = static_cast<int>(mesh.positions.size());
		out += Format("createNode transform -n \"object%d\";\n", i);
		out += Format("createNode mesh -n \"object%dShape\" -p \"object%d\";\n", i, i);
		out += Format("\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n");
		// The position count also stands for the number of texture coordinates, so both lists must
		// have the same length.
		out += Format("\tsetAttr -s %d \".uvst[0].uvsp[0:%d]\" -type \"float2\"", numPositions, numPositions - 1);
		for (const axVec2 &st : mesh.texCoords) {
			out += Format(" %g %g", st.x, 1.0f - st.y);
		}
		out += ";\n";
		out += Format("\tsetAttr -s %d \".vt[0:%d]\"", numPositions, numPositions - 1);
		for (const axVec3 &p : mesh.positions) {
			out += Format(" %g %g %g", p.x, p.z, -p.y);
		}
		out += ";\n";
		out += Format("\tsetAttr -s %d \".ed[0:%d]\"", numFaces * 3, numFaces * 3 - 1);
		for (int f = 0; f < numFaces; f++) {
			const int *c = &object.corners[f * 3];
			// Triangles share no edges: face f owns edges f * 3 to f * 3 + 2. Corners 0, 1, 2 give
			// the loop 0, 2, 1, written as edges 0-2, 2-1 and 1-0.
			const int loop[3] = {c[0], c[2], c[1]};
			for (int k = 0; k < 3; k++) {
				out += Format(" %d %d 0", loop[k], loop[(k + 1) % 3]);
			}
		}
		out += ";\n";
		out += Format("\tsetAttr -s %d \".n[0:%d]\" -type \"float3\"", numFaces * 3, numFaces * 3 - 1);
		for (int f = 0; f < numFaces; f++) {
			const axVec3 n = FaceNormal(mesh, &object.corners[f * 3]);
			for (int k = 0; k < 3; k++) {
				// One normal for each corner of each face, turned onto Maya's axes just as the
				// positions are.
				out += Format(" %g %g %g", n.x, n.z, -n.y);
			}
		}
		out += ";\n";
		out += Format("\tsetAttr -s %d \".fc[0:%d]\" -type \"polyFaces\"", numFaces, numFaces - 1);
		for (int f = 0; f < numFaces; f++) {
			const int *c = &object.corners[f * 3];
			// The face names its three edges in loop order, and the texture indices follow that
			// same order, so each lands on the corner where its edge starts.
			out += Format("\n\t\tf 3 %d %d %d\n\t\tmu 0 3 %d %d %d", f * 3, f * 3 + 1, f * 3 + 2, c[0], c[2], c[1]);
		}
		out += ";\n";
	}
	// Connections come after all the nodes they name: image to shader, shader to shading group,
	// and then each shape to the group of its material.
	for (size_t m = 0; m < mesh.materials.size(); m++) {
		const int i = static_cast<int>(m);
		out += Format("connectAttr \"file%d.oc\" \"material%d.c\";\n", i, i);
		out += Format("connectAttr \"material%d.oc\" \"material%dSG.ss\";\n", i, i);
	}
	for (size_t o = 0; o < mesh.objects.size(); o++) {
		out += Format("connectAttr \"object%dShape.iog\" \"material%dSG.dsm\" -na;\n", static_cast<int>(o),
			mesh.objects[o].material);
	}
	return out + "// End of the scene\n";
}

std::string WriteCollada(const meshDescription_t &mesh) {
	std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
					  "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
					  "  <asset><unit name=\"meter\" meter=\"1\"/><up_axis>Z_UP</up_axis></asset>\n";
	out += "  <library_effects>\n";
	for (size_t m = 0; m < mesh.materials.size(); m++) {
		out += Format("    <effect id=\"effect%d\"><profile_COMMON><technique sid=\"common\"><lambert><diffuse>"
					  "<color>1 1 1 1</color></diffuse></lambert></technique></profile_COMMON></effect>\n",
			static_cast<int>(m));
	}
	out += "  </library_effects>\n  <library_materials>\n";
	for (size_t m = 0; m < mesh.materials.size(); m++) {
		std::string id = mesh.materials[m];
		for (char &c : id) {
			// Slashes become underscores, so "textures/vorn/cube" is written as
			// "textures_vorn_cube". The triangles and the scene's material bindings below make the
			// same change, and the three must agree for a material to be found.
			c = c == '/' ? '_' : c;
		}
		out += Format("    <material id=\"%s-material\" name=\"%s\"><instance_effect url=\"#effect%d\"/></material>\n",
			id.c_str(), id.c_str(), static_cast<int>(m));
	}
	out += "  </library_materials>\n  <library_geometries>\n    <geometry id=\"mesh\" name=\"mesh\"><mesh>\n";
	const int numPositions = static_cast<int>(mesh.positions.size());
	// The array counts single numbers while the accessor counts points: 24 positions are 72 and
	// 24. The axes are kept, as the file declares z to be up.
	out += Format("      <source id=\"positions\"><float_array id=\"positions-array\" count=\"%d\">", numPositions * 3);
	for (const axVec3 &p : mesh.positions) {
		out += Format(" %g %g %g", p.x, p.y, p.z);
	}
	out += Format("</float_array><technique_common><accessor source=\"#positions-array\" count=\"%d\" stride=\"3\">"
				  "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" "
				  "type=\"float\"/></accessor></technique_common></source>\n",
		numPositions);
	out += Format("      <source id=\"uvs\"><float_array id=\"uvs-array\" count=\"%d\">", numPositions * 2);
	for (const axVec2 &st : mesh.texCoords) {
		out += Format(" %g %g", st.x, 1.0f - st.y);
	}
	out += Format("</float_array><technique_common><accessor source=\"#uvs-array\" count=\"%d\" stride=\"2\">"
				  "<param name=\"S\" type=\"float\"/><param name=\"T\" type=\"float\"/></accessor>"
				  "</technique_common></source>\n",
		numPositions);
	// One normal per triangle, as the OBJ writer gives them.
	std::string normals;
	int numNormals = 0;
	for (const meshObject_t &object : mesh.objects) {
		for (size_t c = 0; c + 2 < object.corners.size(); c += 3) {
			const axVec3 n = FaceNormal(mesh, &object.corners[c]);
			normals += Format(" %g %g %g", n.x, n.y, n.z);
			numNormals++;
		}
	}
	// The list is joined on outside Format, whose buffer would cut it short.
	out += Format("      <source id=\"normals\"><float_array id=\"normals-array\" count=\"%d\">", numNormals * 3) + normals;
	out += Format("</float_array><technique_common><accessor source=\"#normals-array\" count=\"%d\" stride=\"3\">"
				  "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" "
				  "type=\"float\"/></accessor></technique_common></source>\n",
		numNormals);
	out += "      <vertices id=\"vertices\"><input semantic=\"POSITION\" source=\"#positions\"/></vertices>\n";
	// Goes through the triangles in the same order as the loop that gathered the normals, across
	// all objects, so each triangle finds its own.
	int normal = 0;
	for (const meshObject_t &object : mesh.objects) {
		std::string id = mesh.materials[object.material];
		for (char &c : id) {
			c = c == '/' ? '_' : c;
		}
		out += Format("      <triangles material=\"%s\" count=\"%d\"><input semantic=\"VERTEX\" source=\"#vertices\" "
					  "offset=\"0\"/><input semantic=\"TEXCOORD\" source=\"#uvs\" offset=\"1\" set=\"0\"/>"
					  "<input semantic=\"NORMAL\" source=\"#normals\" offset=\"2\"/><p>",
			id.c_str(), static_cast<int>(object.corners.size() / 3));
		for (size_t c = 0; c + 2 < object.corners.size(); c += 3, normal++) {
			// Last corner first, to turn the winding. Each corner is three indices, for position,
			// texture coordinate and normal: corners 0, 1, 2 of the first triangle give "2 2 0 1 1
			// 0 0 0 0".
			for (int k = 2; k >= 0; k--) {
				out += Format(" %d %d %d", object.corners[c + k], object.corners[c + k], normal);
			}
		}
		out += "</p></triangles>\n";
	}
	out += "    </mesh></geometry>\n  </library_geometries>\n";
	out += "  <library_visual_scenes><visual_scene id=\"scene\" name=\"scene\"><node id=\"node\" name=\"node\">"
		   "<instance_geometry url=\"#mesh\"><bind_material><technique_common>";
	for (const std::string &material : mesh.materials) {
		std::string id = material;
		for (char &c : id) {
			c = c == '/' ? '_' : c;
		}
		out += Format("<instance_material symbol=\"%s\" target=\"#%s-material\"/>", id.c_str(), id.c_str());
	}
	out += "</technique_common></bind_material></instance_geometry></node></visual_scene></library_visual_scenes>\n"
		   "  <scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n";
	return out;
}

// Only the values, high byte first, with no header or count, so a reader must take the number of
// heights from the file's length: four bytes each.
std::string WriteFLT(const std::vector<float> &heights) {
	std::string out;
	for (float h : heights) {
		AppendBigF4(out, h);
	}
	return out;
}
