// Conversion of SMD models to md5 records.
#ifndef VORN3_RENDERER_FORMATS_SMDTOMD5_H
#define VORN3_RENDERER_FORMATS_SMDTOMD5_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axMd5AnimFile;
class axMd5MeshFile;
class axSmdModel;

// The skeleton of the nodes and the first frame in model space, and one mesh
// per material; false, with the record untouched, without a usable skeleton
// or triangles, and after a reported index or parent error.
bool R_ConvertSMDToMD5Mesh(const axSmdModel &smd, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale);
// The skeleton frames of an animation's SMD model against the mesh record
// converted with the same options.
bool SMD_ConvertMd5Anim(const axSmdModel &smd, axMd5AnimFile &anim, const axMd5MeshFile &mesh, int flags,
	const axVec3 *offset, const axMat3 *rotation, float scale);

#endif
