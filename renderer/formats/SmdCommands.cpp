// The SMD to md5mesh and md5anim conversion commands and drivers.
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/formats/SmdToMd5.h"

namespace {

// Registers the SMD console commands and drives the conversion behind them. Three thin handlers
// pass the same driver to the shared command runner and choose by two switches whether mesh,
// animations or both are wanted. The driver loads the model, converts it to a mesh and then
// converts each animation against that mesh; the entityDef entry point goes the same way.
const char *const meshUsage = "Usage: %s <smd file> " MD5CONVERT_USAGE_OPTIONS "]\n";
const char *const animUsage = "Usage: %s <smd file> " MD5CONVERT_USAGE_OPTIONS " [-animation] <smd>......]\n";

void SmdToMd5mesh_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, meshUsage, R_Md5ConvertSMD, true, false);
}

void SmdToMd5anim_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 3, animUsage, R_Md5ConvertSMD, false, true);
}

void SmdToMd5_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 3, animUsage, R_Md5ConvertSMD, true, true);
}

}

// Gives 0 when the model cannot be loaded or converted, otherwise the mesh step's result plus that
// of the animations. The mesh is built even if it is not to be written, since the animation
// conversion takes it as input.
int R_Md5ConvertSMD(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale) {
	axSmdModel smd;
	axMd5MeshFile mesh;
	if (!smd.Load(model)) {
		axLib::common->Printf("Parse smd fail: %s\n", model);
		return 0;
	}
	// The order matters: the mesh is tested for use only when the conversion has succeeded.
	if (!R_ConvertSMDToMD5Mesh(smd, mesh, flags, offset, rotation, scale) || !R_Md5MeshUsable(mesh, model)) {
		axLib::common->Printf("Convert md5mesh fail: %s\n", model);
		return 0;
	}
	// The mesh is reported before its animations.
	const int written = R_WriteConvertedMesh(mesh, model, savePath, writeMesh);
	// Animations are read with the same class as the model, each into a source object apart from
	// smd.
	return written + R_ConvertAnimFiles<axSmdModel>(
		animations, savePath, "Parse smd animation fail: %s\n",
		[](axSmdModel &source, const char *entry) { return source.Load(entry); },
		[&](const axSmdModel &source, axMd5AnimFile &anim) {
			// Takes the same flags, offset, rotation and scale as the mesh, so that both describe
			// one skeleton.
			return SMD_ConvertMd5Anim(source, anim, mesh, flags, offset, rotation, scale);
		});
}

bool R_Md5ConvertSMDDef(const axMd5ConvertOptions &options) {
	return R_RunConvertDef(options, R_Md5ConvertSMD, "Convert smd to md5mesh/md5anim fail in entityDef '%s'\n");
}

void SMD_RegisterCommands() {
	// Static, so that the rows stay in place after registration; the count is derived from the
	// table itself.
	static const md5ConvertCommand_t commands[] = {
		{"smdToMd5mesh", SmdToMd5mesh_f, "Convert smd to md5mesh", R_CompleteSmd},
		{"smdToMd5anim", SmdToMd5anim_f, "Convert smd to md5anim", R_CompleteSmd},
		{"smdToMd5", SmdToMd5_f, "Convert smd to md5mesh/md5anim", R_CompleteSmd},
		{"smdToObj", SmdToObj_f, "Convert smd to obj", R_CompleteSmd},
	};
	R_AddConvertCommands(commands, sizeof(commands) / sizeof(commands[0]));
}
