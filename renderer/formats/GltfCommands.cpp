// The glTF to md5mesh and md5anim conversion commands and drivers.
#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5MeshFile.h"

namespace {

// Connects the console commands and the entityDef path to one driver, R_Md5ConvertGLTF. The driver
// loads the glTF file, converts its mesh, writes that if asked and then converts the requested
// animations. Animations are built against the converted mesh, so the mesh comes first even when
// it is not written. The adapter class hands the shared animation code a view of the model and the
// mesh, both locals of the driver.
const char *const meshUsage = "Usage: %s <gltf/glb file> " MD5CONVERT_USAGE_OPTIONS "]\n";
const char *const animUsage =
	"Usage: %s <gltf/glb file> " MD5CONVERT_USAGE_OPTIONS " [ [-animation] <animation name or index>......] ]\n";

void GltfToMd5mesh_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, meshUsage, R_Md5ConvertGLTF, true, false);
}

void GltfToMd5anim_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, animUsage, R_Md5ConvertGLTF, false, true);
}

void GltfToMd5_f(const axCmdArgs &args) {
	R_RunConvertCommand(args, 2, animUsage, R_Md5ConvertGLTF, true, true);
}

// Borrows the model, the mesh and the two transform pointers, so a source must not outlive the
// call that made it. The options are stored once so that lookups by index and by name convert
// alike.
class axGltfAnimSource : public axMd5AnimSource {
public:
	axGltfAnimSource(const axGltfModel &gltf, const axMd5MeshFile &mesh, int flags, const axVec3 *offset,
		const axMat3 *rotation, float scale)
		: gltf(gltf), mesh(mesh), flags(flags), offset(offset), rotation(rotation), scale(scale) {}

		int NumAnims() const override { return gltf.NumAnimations(); }
	// The text belongs to the model, and index must lie below NumAnims().
	const char *IndexName(int index) const override { return gltf.animations[index].name.Text(); }
	bool ConvertIndex(int index, axMd5AnimFile &anim) const override {
		return GLTF_ConvertMd5Anim(gltf, anim, mesh, index, flags, offset, rotation, scale);
	}
	bool ConvertName(const char *key, axMd5AnimFile &anim) const override {
		return GLTF_ConvertMd5AnimByName(gltf, anim, mesh, key, flags, offset, rotation, scale);
	}

private:
	const axGltfModel &gltf;
	const axMd5MeshFile &mesh;
	int flags;
	const axVec3 *offset;
	const axMat3 *rotation;
	float scale;
};

}

int R_Md5ConvertGLTF(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale) {
	axGltfModel gltf;
	axMd5MeshFile mesh;
	// Skins are read even for a mesh alone; a non-null animations list, even an empty one, raises
	// the level to all.
	if (!gltf.Load(model, animations ? GLTF_READ_ALL : GLTF_READ_SKINS)) {
		axLib::common->Printf("Parse gltf fail: %s\n", model);
		return 0;
	}
	// R_Md5MeshUsable runs only on a mesh that converted, and either failure returns 0 before
	// anything is written.
	if (!GLTF_ConvertMd5Mesh(gltf, mesh, flags, offset, rotation, scale) || !R_Md5MeshUsable(mesh, model)) {
		axLib::common->Printf("Convert md5mesh fail: %s\n", model);
		return 0;
	}
	int written = R_WriteConvertedMesh(mesh, model, savePath, writeMesh);
	if (animations) {
		// The temporary source lives until this full statement ends, which covers the whole
		// conversion.
		written += R_ConvertNamedAnims(axGltfAnimSource(gltf, mesh, flags, offset, rotation, scale), "gltf/glb", model,
			*animations, savePath);
	}
	return written;
}

bool R_Md5ConvertGLTFDef(const axMd5ConvertOptions &options) {
	return R_RunConvertDef(options, R_Md5ConvertGLTF, "Convert gltf/glb to md5mesh/md5anim fail in entityDef '%s'\n");
}

void GLTF_RegisterCommands() {
	static const md5ConvertCommand_t commands[] = {
		{"gltfToMd5mesh", GltfToMd5mesh_f, "Convert gltf/glb to md5mesh", R_CompleteGltf},
		{"gltfToMd5anim", GltfToMd5anim_f, "Convert gltf/glb to md5anim", R_CompleteGltf},
		{"gltfToMd5", GltfToMd5_f, "Convert gltf/glb to md5mesh/md5anim", R_CompleteGltf},
		{"gltfToObj", GltfToObj_f, "Convert gltf/glb to obj", R_CompleteGltf},
	};
	// The count is taken from the table, so a new row is registered without another edit.
	R_AddConvertCommands(commands, sizeof(commands) / sizeof(commands[0]));
}
