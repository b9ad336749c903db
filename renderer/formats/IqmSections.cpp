// An IQM file's record sections: triangles, meshes, bounds, joints,
// animations, poses and frames.
#include <cmath>

#include "framework/filesystem/File.h"
#include "renderer/formats/FormatReads.h"
#include "renderer/formats/IqmModel.h"

namespace {

// w of a unit quaternion from its vector part, as version 1 stores none.
float RebuildW(float x, float y, float z) {
	// The vector part (0.6, 0, 0) gives sqrt(1 - 0.36) = 0.8. The absolute value keeps the root
	// real when rounding takes the squares' sum above 1. The result is never negative.
	return std::sqrt(std::fabs(1.0f - x * x - y * y - z * z));
}

// The list replaced by count records from the offset, each read by readRecord.
template <class T, class Reader> int ReadSection(axFile *file, uint32_t offset, uint32_t count, axList<T> &list,
	Reader readRecord) {
	// With no records the list is left as it was and the file is not moved.
	if (count == 0) {
		return 0;
	}
	list.SetNum(static_cast<int>(count));
	// There is one seek for the whole section, so readRecord must consume exactly one file record
	// each time, or all later records shift.
	file->Seek(offset, FS_FROM_START);
	for (int i = 0; i < list.Num(); i++) {
		readRecord(list[i]);
	}
	return list.Num();
}

}

int axIqmModel::ReadTriangles() {
	return ReadSection(file, header.ofs_triangles, header.num_triangles, triangles, [this](iqmTriangle_t &t) {
		for (uint32_t &v : t.vertex) {
			file->ReadUnsignedInt(v);
		}
	});
}

int axIqmModel::ReadMeshes() {
	return ReadSection(file, header.ofs_meshes, header.num_meshes, meshes, [this](iqmMesh_t &m) {
		file->ReadUnsignedInt(m.name);
		file->ReadUnsignedInt(m.material);
		file->ReadUnsignedInt(m.first_vertex);
		file->ReadUnsignedInt(m.num_vertexes);
		file->ReadUnsignedInt(m.first_triangle);
		file->ReadUnsignedInt(m.num_triangles);
	});
}

int axIqmModel::ReadBounds() {
	if (header.ofs_bounds == 0) {
		return 0;
	}
	// There is one box per animation frame, hence num_frames as the count; each is eight floats,
	// 32 bytes.
	return ReadSection(file, header.ofs_bounds, header.num_frames, bounds, [this](iqmBounds_t &b) {
		R_ReadFloats(file, b.bbmin, 3);
		R_ReadFloats(file, b.bbmax, 3);
		file->ReadFloat(b.xyradius);
		file->ReadFloat(b.radius);
	});
}

int axIqmModel::ReadJoints() {
	if (header.ofs_joints == 0) {
		return 0;
	}
	const bool v1 = header.version == 1;
	return ReadSection(file, header.ofs_joints, header.num_joints, joints, [this, v1](iqmJoint_t &j) {
		file->ReadUnsignedInt(j.name);
		file->ReadInt(j.parent);
		R_ReadFloats(file, j.translate, 3);
		// Version 1 goes straight from z to the scale, so only three floats may be read here; w is
		// filled in afterwards, and users of the joint see four values in both versions.
		R_ReadFloats(file, j.rotate, v1 ? 3 : 4);
		if (v1) {
			j.rotate[3] = RebuildW(j.rotate[0], j.rotate[1], j.rotate[2]);
		}
		R_ReadFloats(file, j.scale, 3);
	});
}

int axIqmModel::ReadAnims() {
	if (header.ofs_anims == 0) {
		return 0;
	}
	return ReadSection(file, header.ofs_anims, header.num_anims, anims, [this](iqmAnim_t &a) {
		file->ReadUnsignedInt(a.name);
		file->ReadUnsignedInt(a.first_frame);
		file->ReadUnsignedInt(a.num_frames);
		file->ReadFloat(a.framerate);
		file->ReadUnsignedInt(a.flags);
	});
}

// A version-1 pose has nine channels; its rotation's w is rebuilt as for
// joints, in the offsets and in the scales alike.
int axIqmModel::ReadPoses() {
	if (header.ofs_poses == 0) {
		return 0;
	}
	const bool v1 = header.version == 1;
	return ReadSection(file, header.ofs_poses, header.num_poses, poses, [this, v1](iqmPose_t &p) {
		file->ReadInt(p.parent);
		file->ReadUnsignedInt(p.mask);
		// The file holds all of a pose's offsets before its scales. In version 1 the first six
		// floats fill channels 0 to 5, w goes to 6, and the last three fill 7 to 9, so both
		// versions share one layout.
		for (float *channels : {p.channeloffset, p.channelscale}) {
			if (!v1) {
				R_ReadFloats(file, channels, 10);
				continue;
			}
			R_ReadFloats(file, channels, 6);
			channels[6] = RebuildW(channels[3], channels[4], channels[5]);
			R_ReadFloats(file, channels + 7, 3);
		}
	});
}

int axIqmModel::ReadFrames() {
	if (header.ofs_frames == 0 || header.num_framechannels == 0) {
		return 0;
	}
	const uint64_t count = static_cast<uint64_t>(header.num_frames) * header.num_framechannels;
	// Frames form one flat list: frame f starts at f * num_framechannels, so with 10 channels
	// frame 3 starts at value 30.
	return ReadSection(file, header.ofs_frames, static_cast<uint32_t>(count), frames, [this](uint16_t &value) {
		unsigned short raw = 0;
		file->ReadUnsignedShort(raw);
		value = raw;
	});
}
