// The commands that convert version 6 md5 files to version 10.
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5V6.h"

namespace {

// Registers three console commands that turn version 6 md5 meshes and animations into version 10
// files. Each handler passes a converter to R_RunConvertCommand, and the entityDef route passes
// one to R_RunConvertDef. Both routes end in R_ConvertMd5V6Files, which parses and converts the
// mesh first, because the animations are converted against it.
const char *const meshUsage = "Usage: %s <v6 md5mesh file> " MD5CONVERT_USAGE_OPTIONS "]\n";
const char *const animUsage =
	"Usage: %s <v6 md5mesh file> " MD5CONVERT_USAGE_OPTIONS " [-animation] <v6 md5anim>......]\n";

// The mesh alone: animation arguments are read and dropped.
int ConvertV6Mesh(const char *meshFile, bool writeMesh, const axStrList *, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale) {
	return R_ConvertMd5V6Files(meshFile, writeMesh, nullptr, flags, offset, rotation, savePath, scale);
}

void Md5MeshV6ToV10_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, meshUsage, ConvertV6Mesh, true, true);
}

void Md5AnimV6ToV10_f(const axCmdArgs &args) {
	// The mesh file is an argument here too: R_ConvertMd5AnimV6 takes bone names from the parsed
	// mesh and joints from the converted one.
	R_RunConvertCommand(args, 3, animUsage, R_ConvertMd5V6Files, false, true);
}

void Md5V6ToV10_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 3, animUsage, R_ConvertMd5V6Files, true, true);
}

}

int R_ConvertMd5V6Files(const char *meshFile, bool writeMesh, const axStrList *animations, int flags,
	const axVec3 *offset, const axMat3 *rotation, const char *savePath, float scale) {
	axMd5MeshV6 v6Mesh;
	if (!v6Mesh.Parse(meshFile)) {
		axLib::common->Printf("Parse md5mesh v6 fail: %s\n", meshFile);
		return 0;
	}
	axMd5MeshFile mesh;
	// The usability check runs only on a mesh that converted; after a failed conversion the joint
	// list is empty.
	if (!R_ConvertMd5MeshV6(v6Mesh, mesh, flags, offset, rotation, scale) || !R_Md5MeshUsable(mesh, meshFile)) {
		axLib::common->Printf("Convert md5mesh fail: %s\n", meshFile);
		return 0;
	}
	// The mesh is reported before its animations.
	const int written = R_WriteConvertedMesh(mesh, meshFile, savePath, writeMesh);
	// The mesh is written in its own statement because the operands of + have no fixed order of
	// evaluation. The sum is returned, while a mesh that fails above gives 0 and no animation is
	// tried.
	return written + R_ConvertAnimFiles<axMd5AnimV6>(
		animations, savePath, "Parse md5anim v6 fail: %s\n",
		[](axMd5AnimV6 &v6Anim, const char *entry) { return v6Anim.Parse(entry); },
		[&](const axMd5AnimV6 &v6Anim, axMd5AnimFile &anim) {
			// Takes the same flags, offset, rotation and scale as the mesh, or the frames would
			// not fit its joints.
			return R_ConvertMd5AnimV6(v6Anim, v6Mesh, anim, mesh, flags, offset, rotation, scale);
		});
}

bool R_ConvertMd5V6Def(const axMd5ConvertOptions &options) {
	return R_RunConvertDef(options, R_ConvertMd5V6Files,
		"Convert md5mesh/md5anim v6 to md5mesh/md5anim v10 fail in entityDef '%s'\n");
}

void R_AddMd5V6Commands() {
	static const md5ConvertCommand_t commands[] = {
		{"md5meshV6ToV10", Md5MeshV6ToV10_f, "Convert md5mesh v6(2002 E3 demo version) to v10(2004 release version)",
			R_CompleteMd5Mesh},
		{"md5animV6ToV10", Md5AnimV6ToV10_f, "Convert md5anim v6(2002 E3 demo version) to v10(2004 release version)",
			R_CompleteMd5MeshAnim},
		{"md5V6ToV10", Md5V6ToV10_f,
			"Convert md5mesh/md5anim v6(2002 E3 demo version) to v10(2004 release version)", R_CompleteMd5MeshAnim},
	};
	// The count comes from the array, so a new row is registered without another edit.
	R_AddConvertCommands(commands, sizeof(commands) / sizeof(commands[0]));
}
