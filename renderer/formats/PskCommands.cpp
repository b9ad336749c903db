// The PSK and PSA to md5 conversion commands and drivers.
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/PskToMd5.h"

namespace {

// Registers the PSK and PSA console commands and drives the conversion behind them. The three md5
// handlers differ only in their usage text, argument count and the two switches for mesh and
// animation, and hand the same driver to the shared command runner. That driver loads the model,
// converts its mesh and then converts the animations against it; the entityDef entry point uses it
// too.
const char *const meshUsage = "Usage: %s <psk file> " MD5CONVERT_USAGE_OPTIONS "]\n";
const char *const animUsage = "Usage: %s <psk file> " MD5CONVERT_USAGE_OPTIONS " [-animation] <psa>......]\n";

void PskToMd5mesh_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, meshUsage, R_Md5ConvertPSK, true, false);
}

void PsaToMd5anim_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 3, animUsage, R_Md5ConvertPSK, false, true);
}

void PskPsaToMd5_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 3, animUsage, R_Md5ConvertPSK, true, true);
}

}

// Returns 0 when the model fails to load or convert, otherwise the sum of what the mesh and
// animation steps return. The mesh is converted even when writeMesh is false, because the
// animations need its joints.
int R_Md5ConvertPSK(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale) {
	axPskModel psk;
	axMd5MeshFile mesh;
	if (!psk.Load(model)) {
		axLib::common->Printf("Parse psk fail: %s\n", model);
		return 0;
	}
	// The usability test runs only after a full conversion; a failed one may leave the mesh partly
	// filled.
	if (!R_LoadPSK(psk, mesh, flags, offset, rotation, scale) || !R_Md5MeshUsable(mesh, model)) {
		axLib::common->Printf("Convert md5mesh fail: %s\n", model);
		return 0;
	}
	// The mesh is reported before its animations.
	const int written = R_WriteConvertedMesh(mesh, model, savePath, writeMesh);
	return written + R_ConvertAnimFiles<axPsaAnim>(
		animations, savePath, "Parse psa fail: %s\n",
		[](axPsaAnim &psa, const char *entry) { return psa.Load(entry); },
		[&](const axPsaAnim &psa, axMd5AnimFile &anim) {
			// The options must be those the mesh was converted with, or the animation would not
			// match its joints.
			return PSA_ConvertMd5Anim(psa, psk, anim, mesh, flags, offset, rotation, scale);
		});
}

bool R_Md5ConvertPSKDef(const axMd5ConvertOptions &options) {
	return R_RunConvertDef(options, R_Md5ConvertPSK, "Convert psk/psa to md5mesh/md5anim fail in entityDef '%s'\n");
}

void PSK_RegisterCommands() {
	// The table is static, so its rows outlive this call, and the count below follows the rows
	// when one is added.
	static const md5ConvertCommand_t commands[] = {
		{"pskToMd5mesh", PskToMd5mesh_f, "Convert psk to md5mesh", R_CompletePsk},
		{"psaToMd5anim", PsaToMd5anim_f, "Convert psa to md5anim", R_CompletePskPsa},
		{"pskPsaToMd5", PskPsaToMd5_f, "Convert psk/psa to md5mesh/md5anim", R_CompletePskPsa},
		{"pskToObj", PskToObj_f, "Convert psk to obj", R_CompletePsk},
	};
	R_AddConvertCommands(commands, sizeof(commands) / sizeof(commands[0]));
}
