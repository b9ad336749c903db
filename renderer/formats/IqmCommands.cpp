// The IQM to md5mesh and md5anim conversion commands and drivers.
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/IqmToMd5.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5MeshFile.h"

namespace {

// The options macro is joined to the texts around it at compile time, so it has to remain a string
// literal. The remaining %s is filled in when the usage is printed.
const char *const meshUsage = "Usage: %s <iqm file> " MD5CONVERT_USAGE_OPTIONS "]\n";
const char *const animUsage =
	"Usage: %s <iqm file> " MD5CONVERT_USAGE_OPTIONS " [ [-animation] <animation name or index>......] ]\n";

void IqmToMd5mesh_f(const axCmdArgs &args) {
	// The last two arguments choose the output, first the mesh and then the animations; the three
	// commands differ in these and in the usage text.
	R_RunConvertCommand(args, 2, meshUsage, R_Md5ConvertIQM, true, false);
}

void IqmToMd5anim_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, animUsage, R_Md5ConvertIQM, false, true);
}

void IqmToMd5_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, animUsage, R_Md5ConvertIQM, true, true);
}

// Offers the animations of one loaded model by index or by name, with the conversion options bound
// in. It keeps references and pointers, not copies, so the model, the mesh, the offset and the
// rotation must outlive it; R_Md5ConvertIQM uses it as a temporary within a single call.
class axIqmAnimSource : public axMd5AnimSource {
public:
	axIqmAnimSource(const axIqmModel &iqm, const axMd5MeshFile &mesh, int flags, const axVec3 *offset,
		const axMat3 *rotation, float scale)
		: iqm(iqm), mesh(mesh), flags(flags), offset(offset), rotation(rotation), scale(scale) {}

	// Every animation the header counts; one that was not read has no name.
	int NumAnims() const override { return iqm.NumAnims(); }
	const char *IndexName(int index) const override { return iqm.GetAnimName(index); }
	bool ConvertIndex(int index, axMd5AnimFile &anim) const override {
		return IQM_ConvertMd5Anim(iqm, anim, mesh, static_cast<unsigned>(index), flags, offset, rotation, scale);
	}
	bool ConvertName(const char *key, axMd5AnimFile &anim) const override {
		return IQM_ConvertMd5AnimByName(iqm, anim, mesh, key, flags, offset, rotation, scale);
	}

private:
	const axIqmModel &iqm;
	const axMd5MeshFile &mesh;
	int flags;
	const axVec3 *offset;
	const axMat3 *rotation;
	float scale;
};

}

int R_Md5ConvertIQM(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale) {
	axIqmModel iqm;
	axMd5MeshFile mesh;
	// A null animation list means that no animations are wanted, and the narrower read is
	// requested.
	if (!iqm.Load(model, animations ? IQM_READ_ALL : IQM_READ_SKINNED)) {
		axLib::common->Printf("Parse iqm fail: %s\n", model);
		return 0;
	}
	// The mesh is converted even when it is not to be written, because the animations are
	// converted against its joints.
	if (!IQM_ConvertMd5Mesh(iqm, mesh, flags, offset, rotation, scale) || !R_Md5MeshUsable(mesh, model)) {
		axLib::common->Printf("Convert md5mesh fail: %s\n", model);
		return 0;
	}
	// The result adds up the mesh and the animations written; 0 also stands for a failed load or
	// mesh conversion.
	int written = R_WriteConvertedMesh(mesh, model, savePath, writeMesh);
	if (animations) {
		written += R_ConvertNamedAnims(axIqmAnimSource(iqm, mesh, flags, offset, rotation, scale), "iqm", model,
			*animations, savePath);
	}
	return written;
}

bool R_Md5ConvertIQMDef(const axMd5ConvertOptions &options) {
	return R_RunConvertDef(options, R_Md5ConvertIQM, "Convert iqm to md5mesh/md5anim fail in entityDef '%s'\n");
}

void IQM_RegisterCommands() {
	// Static, so the rows stay valid after this function returns.
	static const md5ConvertCommand_t commands[] = {
		{"iqmToMd5mesh", IqmToMd5mesh_f, "Convert iqm to md5mesh", R_CompleteIqm},
		{"iqmToMd5anim", IqmToMd5anim_f, "Convert iqm to md5anim", R_CompleteIqm},
		{"iqmToMd5", IqmToMd5_f, "Convert iqm to md5mesh/md5anim", R_CompleteIqm},
		{"iqmToObj", IqmToObj_f, "Convert iqm to obj", R_CompleteIqm},
	};
	// The count comes from the array's size, so a new row is registered without any other change.
	R_AddConvertCommands(commands, sizeof(commands) / sizeof(commands[0]));
}
