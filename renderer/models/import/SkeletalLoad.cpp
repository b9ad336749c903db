// Loading static models from the skeletal formats: IQM, PSK, SMD, md5mesh
// and glTF.
#include "framework/filesystem/FileSystem.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/models/ModelStatic.h"

namespace {

// The data object lives on this frame only, so that it is freed also when an
// error passes through; a converted model takes the file's time stamp.
template <class record_t, class Load, class Convert>
bool LoadSkeletal(const char *fileName, int32_t &timestamp, Load load, Convert convert) {
	record_t record;
	if (!load(record) || !convert(record)) {
		return false;
	}
	axLib::fileSystem->ReadFile(fileName, nullptr, &timestamp);
	return true;
}

}

bool axRenderModelStatic::LoadIQM(const char *fileName) {
	return LoadSkeletal<axIqmModel>(fileName, timestamp,
		[fileName](axIqmModel &iqm) { return iqm.Load(fileName, IQM_READ_STATIC); },
		[this](const axIqmModel &iqm) { return ConvertIQMToModelSurfaces(&iqm); });
}

bool axRenderModelStatic::LoadPSK(const char *fileName) {
	return LoadSkeletal<axPskModel>(fileName, timestamp, [fileName](axPskModel &psk) { return psk.Load(fileName); },
		[this](const axPskModel &psk) { return ConvertPSKToModelSurfaces(&psk); });
}

bool axRenderModelStatic::LoadSMD(const char *fileName) {
	return LoadSkeletal<axSmdModel>(fileName, timestamp, [fileName](axSmdModel &smd) { return smd.Load(fileName); },
		[this](const axSmdModel &smd) { return ConvertSMDToModelSurfaces(&smd); });
}

bool axRenderModelStatic::LoadMD5Mesh(const char *fileName) {
	return LoadSkeletal<axMd5MeshFile>(fileName, timestamp,
		[fileName](axMd5MeshFile &md5) { return md5.Parse(fileName); },
		[this](const axMd5MeshFile &md5) { return ConvertMD5MeshToModelSurfaces(&md5); });
}

bool axRenderModelStatic::LoadGLTF(const char *fileName) {
	return LoadSkeletal<axGltfModel>(fileName, timestamp,
		[fileName](axGltfModel &gltf) { return gltf.Load(fileName, GLTF_READ_MESHES); },
		[this](const axGltfModel &gltf) { return ConvertGLTFToModelSurfaces(&gltf); });
}
