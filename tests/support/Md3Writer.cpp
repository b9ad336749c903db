// Writing MD3 files from their descriptions, little-endian as the exporters lay them out.
#include "tests/support/Md3Writer.h"

#include <cmath>
#include <cstring>

namespace {

// Turns an MD3 description into the bytes of a file and supplies two ready descriptions, a waving
// cloth and a small fixed model. WriteMd3 lays out header, frames and tags and appends the blocks
// built by Surface, all through the small Put helpers, which append to one string. Offsets are
// computed from the counts before anything is written, so the order of the writes must match the
// order of the offsets. Md3Long and SetMd3Long then read or patch single fields of a finished
// file.
void PutLong(std::string &out, int32_t value) {
	const uint32_t v = static_cast<uint32_t>(value);
	for (int i = 0; i < 4; i++) {
		out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
	}
}

// Shifting the unsigned copy keeps negative values well defined: -512 becomes 0xfe00 and is
// written as 00 fe.
void PutShort(std::string &out, int16_t value) {
	const uint16_t v = static_cast<uint16_t>(value);
	out.push_back(static_cast<char>(v & 0xff));
	out.push_back(static_cast<char>(v >> 8));
}

// The float's bits are copied unchanged and go out low byte first: 1.0 is 0x3f800000, written 00
// 00 80 3f.
void PutFloat(std::string &out, float value) {
	uint32_t bits;
	std::memcpy(&bits, &value, 4);
	PutLong(out, static_cast<int32_t>(bits));
}

// A fixed field of the length, cut or padded with zeros.
void PutName(std::string &out, const std::string &name, size_t length) {
	// A name as long as the field or longer fills it completely and leaves no closing zero.
	std::string field = name.substr(0, length);
	field.resize(length, '\0');
	out += field;
}

// Offsets count from the surface's own start. For SampleMd3's "Head_1" with 1 shader, 2 triangles,
// 4 vertices and 3 frames they are shaders 108, triangles 176, texture coordinates 200, positions
// 232 and end 328.
std::string Surface(const axMd3Desc::surface_t &s, int headerFrames) {
	const int numFrames = s.numFrames < 0 ? headerFrames : s.numFrames;
	const int numTris = static_cast<int>(s.tris.size() / 3);
	const int ofsShaders = MD3_SURFACE_BYTES;
	const int ofsTris = ofsShaders + MD3_SHADER_BYTES * static_cast<int>(s.shaders.size());
	const int ofsSt = ofsTris + 12 * numTris;
	const int ofsXyz = ofsSt + 8 * s.numVerts;
	const int ofsEnd = ofsXyz + 8 * s.numVerts * numFrames;
	std::string out;
	PutLong(out, 0x33504449);
	PutName(out, s.name, 64);
	PutLong(out, 0);
	PutLong(out, numFrames);
	PutLong(out, static_cast<int32_t>(s.shaders.size()));
	PutLong(out, s.numVerts);
	PutLong(out, numTris);
	PutLong(out, ofsTris);
	PutLong(out, ofsShaders);
	PutLong(out, ofsSt);
	PutLong(out, ofsXyz);
	PutLong(out, ofsEnd);
	for (size_t i = 0; i < s.shaders.size(); i++) {
		PutName(out, s.shaders[i], 64);
		// The index after the 64-byte name brings the entry to the 68 bytes of MD3_SHADER_BYTES.
		PutLong(out, static_cast<int32_t>(i));
	}
	for (int32_t index : s.tris) {
		PutLong(out, index);
	}
	// A short list is filled up with zeros and a long one cut, so the block keeps the 8 bytes per
	// vertex that ofsXyz counts on.
	for (int i = 0; i < 2 * s.numVerts; i++) {
		PutFloat(out, i < static_cast<int>(s.st.size()) ? s.st[i] : 0.0f);
	}
	for (int i = 0; i < s.numVerts * numFrames; i++) {
		for (int c = 0; c < 3; c++) {
			const size_t at = static_cast<size_t>(3 * i + c);
			PutShort(out, at < s.xyz.size() ? s.xyz[at] : 0);
		}
		// The fourth short holds the packed normal in MD3; left at zero, it still makes up the 8
		// bytes per position.
		PutShort(out, 0);
	}
	return out;
}

}  // namespace

std::string WriteMd3(const axMd3Desc &desc) {
	const int numFrames = static_cast<int>(desc.frames.size());
	const int ofsFrames = MD3_HEADER_BYTES;
	const int ofsTags = ofsFrames + MD3_FRAME_BYTES * numFrames;
	const int ofsSurfaces = ofsTags + MD3_TAG_BYTES * numFrames * desc.numTags;
	// The surfaces are built first because the header needs their total size for the end offset.
	// SampleMd3 gives blocks of 328 and 284 bytes after offset 276, so its file ends at 888.
	std::string surfaces;
	for (const axMd3Desc::surface_t &s : desc.surfaces) {
		surfaces += Surface(s, numFrames);
	}
	std::string out;
	PutLong(out, 0x33504449);
	PutLong(out, desc.version);
	PutName(out, "md3", 64);
	PutLong(out, 0);
	PutLong(out, numFrames);
	PutLong(out, desc.numTags);
	PutLong(out, static_cast<int32_t>(desc.surfaces.size()));
	PutLong(out, 0);
	PutLong(out, ofsFrames);
	PutLong(out, ofsTags);
	PutLong(out, ofsSurfaces);
	PutLong(out, ofsSurfaces + static_cast<int32_t>(surfaces.size()));
	for (const axMd3Desc::frame_t &f : desc.frames) {
		for (float v : f.mins) {
			PutFloat(out, v);
		}
		for (float v : f.maxs) {
			PutFloat(out, v);
		}
		// Local origin and radius stay zero; with six bounds floats and a 16-byte name the frame
		// has 56 bytes.
		for (int i = 0; i < 4; i++) {
			PutFloat(out, 0.0f);
		}
		PutName(out, "frame", 16);
	}
	for (int i = 0; i < numFrames * desc.numTags; i++) {
		PutName(out, "tag", 64);
		for (int k = 0; k < 12; k++) {
			// Values 0 to 2 are the origin and 3 to 11 the three axes, so ones at 3, 7 and 11 give
			// an unrotated tag.
			PutFloat(out, k == 3 || k == 7 || k == 11 ? 1.0f : 0.0f);
		}
	}
	return out + surfaces;
}

int32_t Md3Long(const std::string &file, int offset) {
	uint32_t v = 0;
	for (int i = 0; i < 4; i++) {
		// Without the step through unsigned char, a byte of 0x80 or more could sign-extend and set
		// all the higher bits.
		v |= static_cast<uint32_t>(static_cast<unsigned char>(file[static_cast<size_t>(offset + i)])) << (8 * i);
	}
	return static_cast<int32_t>(v);
}

// Four bytes replace four, so the file keeps its length and its other offsets stay valid. The
// field must lie wholly inside the file.
void SetMd3Long(std::string &file, int offset, int32_t value) {
	std::string bytes;
	PutLong(bytes, value);
	file.replace(static_cast<size_t>(offset), 4, bytes);
}

// Both columns and rows must be at least 2, since the grid steps divide by one less than each.
axMd3Desc ClothMd3(int columns, int rows, int numFrames, const char *material) {
	const float width = 64.0f;
	const float height = 48.0f;
	const float amplitude = 6.0f;
	axMd3Desc desc;
	axMd3Desc::surface_t cloth;
	cloth.name = "cloth";
	cloth.shaders.push_back(material);
	cloth.numVerts = columns * rows;
	for (int f = 0; f < numFrames; f++) {
		// Dividing by numFrames leaves out the full turn: four frames stand at 0, 90, 180 and 270
		// degrees, so a loop doesn't show the first pose twice.
		const float phase = 6.2831853f * f / numFrames;
		float minX = 0.0f;
		float maxX = 0.0f;
		for (int r = 0; r < rows; r++) {
			for (int c = 0; c < columns; c++) {
				const float u = static_cast<float>(c) / (columns - 1);
				const float v = static_cast<float>(r) / (rows - 1);
				// Still along the top edge, waving more towards the bottom.
				const float x = amplitude * v * std::sin(phase + 6.2831853f * u);
				minX = std::fmin(minX, x);
				maxX = std::fmax(maxX, x);
				const float y = width * (0.5f - u);
				const float z = height * (0.5f - v);
				for (float coordinate : {x, y, z}) {
					// Positions are stored in 1/64 units, so the side edge at y = 32 becomes 2048.
					cloth.xyz.push_back(static_cast<int16_t>(std::lround(coordinate * 64.0f)));
				}
			}
		}
		desc.frames.push_back({{minX, -width / 2, -height / 2}, {maxX, width / 2, height / 2}});
	}
	for (int r = 0; r < rows; r++) {
		for (int c = 0; c < columns; c++) {
			cloth.st.push_back(static_cast<float>(c) / (columns - 1));
			cloth.st.push_back(static_cast<float>(r) / (rows - 1));
		}
	}
	// Front faces wind clockwise as seen: from -x, +y runs to the left.
	for (int r = 0; r + 1 < rows; r++) {
		for (int c = 0; c + 1 < columns; c++) {
			// With 3 columns the first cell has a = 0, b = 1, d = 3 and e = 4, giving triangles 0
			// 1 3 and 1 4 3.
			const int a = r * columns + c;
			const int b = a + 1;
			const int d = a + columns;
			const int e = d + 1;
			for (int index : {a, b, d, b, e, d}) {
				cloth.tris.push_back(index);
			}
		}
	}
	desc.surfaces.push_back(cloth);
	return desc;
}

axMd3Desc SampleMd3() {
	axMd3Desc desc;
	for (int f = 0; f < 3; f++) {
		const float lift = 16.0f * f;
		desc.frames.push_back({{-8.0f, -8.0f, lift}, {8.0f, 8.0f, lift + 4.0f}});
	}
	axMd3Desc::surface_t head;
	head.name = "Head_1";
	head.shaders.push_back("textures/md3/skin");
	head.numVerts = 4;
	head.st = {0, 0, 1, 0, 1, 1, 0, 1};
	head.tris = {0, 1, 2, 0, 2, 3};
	axMd3Desc::surface_t body;
	body.name = "Body";
	body.shaders.push_back("textures/md3/skin");
	body.numVerts = 3;
	body.st = {0, 0, 1, 0, 0, 1};
	body.tris = {0, 1, 2};
	for (int f = 0; f < 3; f++) {
		// Frame f lies f x 1024 units (16 world units) up; x and y in 1/64.
		const int16_t z = static_cast<int16_t>(1024 * f);
		// 512 is 8 units, which meets the frame bounds; the body's extra 256 is the 4 units
		// between lift and the upper bound.
		const int16_t square[4][3] = {{-512, -512, z}, {512, -512, z}, {512, 512, z}, {-512, 512, z}};
		for (const auto &p : square) {
			head.xyz.insert(head.xyz.end(), p, p + 3);
		}
		const int16_t corner[3][3] = {{0, 0, static_cast<int16_t>(z + 256)}, {256, 0, static_cast<int16_t>(z + 256)},
			{0, 256, static_cast<int16_t>(z + 256)}};
		for (const auto &p : corner) {
			body.xyz.insert(body.xyz.end(), p, p + 3);
		}
	}
	desc.surfaces.push_back(head);
	desc.surfaces.push_back(body);
	return desc;
}
