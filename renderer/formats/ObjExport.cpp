// The commands that export PSK, IQM, SMD and glTF models as OBJ files.
#include <memory>

#include "framework/Common.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/GltfExtract.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/models/import/ObjModel.h"

namespace {

// Turns a PSK, IQM, SMD or glTF model named on the command line into an OBJ file. Each command
// loads its format into a local model and passes it with an extract function to ExportObj, which
// fills a new OBJ model and has WriteObj save it. Failure at any step prints a message naming the
// model and ends the command. The OBJ model is released through FreeOBJModel rather than a plain
// delete.
struct objModelFree_t {
	void operator()(axObjModel *model) const { FreeOBJModel(model); }
};

// Freed with its objects on every way out, an error's too.
typedef std::unique_ptr<axObjModel, objModelFree_t> objModelPtr_t;

// The model's OBJ beside it below fs_savepath, reported.
void WriteObj(const char *model, const axObjModel &obj) {
	axStr output = model;
	// For example, "models/a.psk" becomes "models/a.obj".
	output.SetFileExtension(".obj");
	// The test for overwriting the source comes first, so in that case R_WriteOBJ is never called.
	if (R_OutputReplacesSource(output.Text(), model) || !R_WriteOBJ(&obj, output.Text())) {
		axLib::common->Printf("Convert obj fail: %s\n", model);
		return;
	}
	axLib::common->Printf("Convert obj successful: %s -> %s\n", model, output.Text());
}

// The model extracted into a new OBJ model and written.
template <class Model, class Extract> void ExportObj(const char *model, const Model &source, Extract extract) {
	// Owned from the moment it is created, so the early return below frees it as well.
	objModelPtr_t obj(new axObjModel);
	if (!extract(source, *obj)) {
		axLib::common->Printf("Convert obj fail: %s\n", model);
		return;
	}
	WriteObj(model, *obj);
}

}

void PskToObj_f(const axCmdArgs &args) {
	const char *model = args.Argv(1);
	axPskModel psk;
	if (!psk.Load(model)) {
		axLib::common->Printf("Parse psk fail: %s\n", model);
		return;
	}
	// R_ExtractPSKToOBJ takes a third argument, so a lambda fits it to the two that ExportObj
	// passes. The other extractors are passed directly.
	ExportObj(model, psk, [](const axPskModel &m, axObjModel &obj) { return R_ExtractPSKToOBJ(m, obj, 1); });
}

void IqmToObj_f(const axCmdArgs &args) {
	const char *model = args.Argv(1);
	axIqmModel iqm;
	if (!iqm.Load(model, IQM_READ_STATIC)) {
		axLib::common->Printf("Parse iqm fail: %s\n", model);
		return;
	}
	ExportObj(model, iqm, R_ExtractIQMToOBJ);
}

void SmdToObj_f(const axCmdArgs &args) {
	const char *model = args.Argv(1);
	axSmdModel smd;
	if (!smd.Load(model)) {
		axLib::common->Printf("Parse smd fail: %s\n", model);
		return;
	}
	ExportObj(model, smd, R_ExtractSMDToOBJ);
}

void GltfToObj_f(const axCmdArgs &args) {
	const char *model = args.Argv(1);
	axGltfModel gltf;
	if (!gltf.Load(model, GLTF_READ_MESHES)) {
		axLib::common->Printf("Parse GLTF fail: %s\n", model);
		return;
	}
	ExportObj(model, gltf, R_ExtractGLTFMeshToOBJ);
}
