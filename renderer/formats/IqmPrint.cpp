// The console listing of an IQM model.
#include "platform/Sys.h"
#include "renderer/formats/IqmModel.h"

namespace {

// Writes a loaded model to the debug output: the raw header, the names of the sections read, then
// the contents or just the sizes of the lists. It changes nothing in the model and can run after a
// load at whatever level. Names appear as offsets into the text block, to be looked up in the text
// listing printed before them.
const char *const separator = "\n------------------------------------------------------\n";

// Bits are paired with names explicitly because the values are not contiguous: they jump from 6 to
// 16. The loop in Print takes its length from this table.
const struct {
	int bit;
	const char *name;
} sectionNames[] = {
	{IQM_POSITION, "IQM_POSITION"},
	{IQM_TEXCOORD, "IQM_TEXCOORD"},
	{IQM_NORMAL, "IQM_NORMAL"},
	{IQM_TANGENT, "IQM_TANGENT"},
	{IQM_BLENDINDEXES, "IQM_BLENDINDEXES"},
	{IQM_BLENDWEIGHTS, "IQM_BLENDWEIGHTS"},
	{IQM_COLOR, "IQM_COLOR"},
	{IQM_CUSTOM, "IQM_CUSTOM"},
	{IQM_TRIANGLE, "IQM_TRIANGLE"},
	{IQM_MESH, "IQM_MESH"},
	{IQM_BOUNDS, "IQM_BOUNDS"},
	{IQM_JOINT, "IQM_JOINT"},
	{IQM_TEXT, "IQM_TEXT"},
	{IQM_ANIM, "IQM_ANIM"},
	{IQM_POSE, "IQM_POSE"},
};

void PrintCount(const char *what, int count) {
	axLib::sys->DebugPrintf("%s num: %d\n", what, count);
	axLib::sys->DebugPrintf("%s", separator);
}

}

void axIqmModel::Print() const {
	const iqmHeader_t &h = header;
	// The precision in %.16s bounds the magic, which fills its 16 bytes and need not end in a NUL;
	// ReadHeader compares only the first 15.
	axLib::sys->DebugPrintf("IQM Header: magic=%.16s, version=%u, filesize=%u, flags=%x, num_text=%u, ofs_text=%u, "
							"num_meshes=%u, ofs_meshes=%u, num_vertexarrays=%u, num_vertexes=%u, "
							"ofs_vertexarrays=%u, num_triangles=%u, ofs_triangles=%u, ofs_adjacency=%u, "
							"num_joints=%u, ofs_joints=%u, num_poses=%u, ofs_poses=%u, num_anims=%u, ofs_anims=%u, "
							"num_frames=%u, num_framechannels=%u, ofs_frames=%u, ofs_bounds=%u, num_comment=%u, "
							"ofs_comment=%u, num_extensions=%u, ofs_extensions=%u\n",
		h.magic, h.version, h.filesize, h.flags, h.num_text, h.ofs_text, h.num_meshes, h.ofs_meshes,
		h.num_vertexarrays, h.num_vertexes, h.ofs_vertexarrays, h.num_triangles, h.ofs_triangles, h.ofs_adjacency,
		h.num_joints, h.ofs_joints, h.num_poses, h.ofs_poses, h.num_anims, h.ofs_anims, h.num_frames,
		h.num_framechannels, h.ofs_frames, h.ofs_bounds, h.num_comment, h.ofs_comment, h.num_extensions,
		h.ofs_extensions);
	for (const auto &section : sectionNames) {
		if (HasSection(section.bit)) {
			axLib::sys->DebugPrintf("%s\n", section.name);
		}
	}
	axLib::sys->DebugPrintf("text num: %d\n", texts.Num());
	for (int i = 0; i < texts.Num(); i++) {
		// The offset, not the running number, is what the name and material values below refer to.
		axLib::sys->DebugPrintf("%d: %s, offset=%u   \n", i, texts[i].text.Text(), static_cast<uint32_t>(texts[i].offset));
	}
	axLib::sys->DebugPrintf("%s", separator);
	// These counts come from the lists, not the header, so they can differ: after an
	// IQM_READ_ANIMS load the vertex count is 0 while the header still shows num_vertexes.
	PrintCount("vertex", positions.Num());
	PrintCount("texcoord", texCoords.Num());
	PrintCount("normal", normals.Num());
	PrintCount("color", colors.Num());
	PrintCount("tangent", tangents.Num());
	PrintCount("blend index", blendIndexes.Num());
	PrintCount("blend weight", blendWeights.Num());
	PrintCount("triangle", triangles.Num());
	axLib::sys->DebugPrintf("mesh num: %d\n", meshes.Num());
	for (int i = 0; i < meshes.Num(); i++) {
		const iqmMesh_t &m = meshes[i];
		// Each pair is first and count: triangle=(10, 5) covers triangles 10 to 14.
		axLib::sys->DebugPrintf("%d: name=%u, material=%u, vertex=(%u, %u), triangle=(%u, %u)   \n", i, m.name,
			m.material, m.first_vertex, m.num_vertexes, m.first_triangle, m.num_triangles);
	}
	axLib::sys->DebugPrintf("%s", separator);
	PrintCount("bounds", bounds.Num());
	axLib::sys->DebugPrintf("joint num: %d\n", joints.Num());
	for (int i = 0; i < joints.Num(); i++) {
		const iqmJoint_t &j = joints[i];
		// A parent of -1 marks a joint without one. For version 1 the fourth rotation value is the
		// rebuilt w, not one stored in the file.
		axLib::sys->DebugPrintf("%d: name=%u, parent=%d, translation=(%f, %f, %f), rotation=(%f, %f, %f, %f), "
								"scale=(%f, %f, %f)   \n",
			i, j.name, j.parent, j.translate[0], j.translate[1], j.translate[2], j.rotate[0], j.rotate[1], j.rotate[2],
			j.rotate[3], j.scale[0], j.scale[1], j.scale[2]);
	}
	axLib::sys->DebugPrintf("%s", separator);
	axLib::sys->DebugPrintf("animation num: %d\n", anims.Num());
	for (int i = 0; i < anims.Num(); i++) {
		const iqmAnim_t &a = anims[i];
		axLib::sys->DebugPrintf("%d: name=%u, frames=(%u, %u), framerate=%f, flags=0x%x   \n", i, a.name,
			a.first_frame, a.num_frames, a.framerate, a.flags);
	}
	axLib::sys->DebugPrintf("%s", separator);
}
