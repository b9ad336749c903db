// Conversion of a glTF skin and its animations to md5 records.
#ifndef VORN3_RENDERER_FORMATS_GLTFTOMD5_H
#define VORN3_RENDERER_FORMATS_GLTFTOMD5_H

#include "lib/core/List.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axGltfModel;
class axMd5AnimFile;
class axMd5MeshFile;

// The skin of the default scene's first mesh node in model space, and one
// mesh per triangle primitive of its mesh.
bool GLTF_ConvertMd5Mesh(const axGltfModel &model, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale);
// One animation, sampled by keyframe index, against the mesh record
// converted with the same options.
bool GLTF_ConvertMd5Anim(const axGltfModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh, int animIndex,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale);
// The first animation whose name matches regardless of case.
bool GLTF_ConvertMd5AnimByName(const axGltfModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh,
	const char *animName, int flags, const axVec3 *offset, const axMat3 *rotation, float scale);

// The skin of the default scene's first mesh node, or -1 after the warning
// of the node or skin that is missing.
int GLTF_MeshNodeSkin(const axGltfModel &model);

// Every animation of the model appended to the list, one entry per
// animation that converted; the count converted.
int R_ConvertAllGLTFAnimsToMD5Anims(const axGltfModel &model, axList<axMd5AnimFile> &anims,
	const axMd5MeshFile &mesh, int flags, const axVec3 *offset, const axMat3 *rotation, float scale);

#endif
