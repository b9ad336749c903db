// The typed reads of an IQM model's vertex arrays.
#include <cmath>

#include "framework/filesystem/File.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/IqmModel.h"

// Every component goes through its own typed read; the loader has checked
// that the array's bytes lie inside the file.
template <class T> int axIqmModel::StartArray(axList<T> &list, uint32_t offset) {
	// The list is sized to the model's vertex count before the seek, so callers can write entries
	// by index and read on from the file position left here.
	const int n = NumVertexes();
	list.SetNum(n);
	// With no vertexes nothing will be read, so the file position stays untouched.
	if (n > 0) {
		file->Seek(offset, FS_FROM_START);
	}
	return n;
}

int axIqmModel::ReadPositions(uint32_t offset) {
	const int n = StartArray(positions, offset);
	for (int i = 0; i < n; i++) {
		file->ReadVec3(positions[i]);
	}
	return positions.Num();
}

int axIqmModel::ReadTexCoords(uint32_t offset) {
	const int n = StartArray(texCoords, offset);
	for (int i = 0; i < n; i++) {
		file->ReadVec2(texCoords[i]);
	}
	return texCoords.Num();
}

int axIqmModel::ReadNormals(uint32_t offset) {
	const int n = StartArray(normals, offset);
	for (int i = 0; i < n; i++) {
		file->ReadVec3(normals[i]);
	}
	return normals.Num();
}

int axIqmModel::ReadTangents(uint32_t offset) {
	const int n = StartArray(tangents, offset);
	for (int i = 0; i < n; i++) {
		float t[4];
		// All four floats are read though three are kept: the fourth must be passed over for the
		// next tangent to start in the right place.
		R_ReadFloats(file, t, 4);
		tangents[i].Set(t[0], t[1], t[2]);
	}
	return tangents.Num();
}

namespace {

void ReadBytes4(axFile *file, axList<iqmByte4_t> &list, int n) {
	for (int i = 0; i < n; i++) {
		// Reads from the current file position, so the array must have been started first.
		for (uint8_t &b : list[i].v) {
			unsigned char read = 0;
			file->ReadUnsignedChar(read);
			b = read;
		}
	}
}

}

int axIqmModel::ReadColorBytes(uint32_t offset) {
	// StartArray runs as an argument, so the list is sized and the file positioned before
	// ReadBytes4 begins.
	ReadBytes4(file, colors, StartArray(colors, offset));
	return colors.Num();
}

// Each component × 255, truncated toward zero, keeps its low 8 bits: no
// rounding and no clamping.
int axIqmModel::ReadColorFloats(uint32_t offset) {
	const int n = StartArray(colors, offset);
	for (int i = 0; i < n; i++) {
		for (uint8_t &b : colors[i].v) {
			float f = 0.0f;
			file->ReadFloat(f);
			const float scaled = f * 255.0f;
			// Casting a float outside the int range is undefined, so such values, infinities and
			// NaN become 0. Otherwise 0.5 gives 127, 2.0 gives 510 and keeps 254, and -0.1 gives
			// -25 and keeps 231.
			const int32_t truncated =
				std::isfinite(scaled) && std::fabs(scaled) < 2147483648.0f ? static_cast<int32_t>(scaled) : 0;
			b = static_cast<uint8_t>(static_cast<uint32_t>(truncated) & 0xff);
		}
	}
	return colors.Num();
}

int axIqmModel::ReadBlendIndexes(uint32_t offset) {
	ReadBytes4(file, blendIndexes, StartArray(blendIndexes, offset));
	return blendIndexes.Num();
}

int axIqmModel::ReadBlendWeights(uint32_t offset) {
	ReadBytes4(file, blendWeights, StartArray(blendWeights, offset));
	return blendWeights.Num();
}
