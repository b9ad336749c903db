// Conversion of an IQM model and its animations to md5 records.
#ifndef VORN3_RENDERER_FORMATS_IQMTOMD5_H
#define VORN3_RENDERER_FORMATS_IQMTOMD5_H

#include "lib/core/List.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axIqmModel;
class axMd5AnimFile;
class axMd5MeshFile;

// The IQM skeleton in model space and its meshes with weighted vertexes.
bool IQM_ConvertMd5Mesh(const axIqmModel &model, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale);
// One IQM animation against the mesh record converted with the same options.
bool IQM_ConvertMd5Anim(const axIqmModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh, unsigned animIndex,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale);
// The first animation whose name matches regardless of case.
bool IQM_ConvertMd5AnimByName(const axIqmModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh,
	const char *animName, int flags, const axVec3 *offset, const axMat3 *rotation, float scale);

// Every animation of the model appended to the list, one entry per
// animation that converted; the count converted.
int R_ConvertAllIQMAnimsToMD5Anims(const axIqmModel &model, axList<axMd5AnimFile> &anims, const axMd5MeshFile &mesh,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale);

#endif
