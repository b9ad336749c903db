// Conversion of a PSK model and a PSA animation to md5 records.
#ifndef VORN3_RENDERER_FORMATS_PSKTOMD5_H
#define VORN3_RENDERER_FORMATS_PSKTOMD5_H

#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axMd5AnimFile;
class axMd5MeshFile;
class axPsaAnim;
class axPskModel;

// The PSK skeleton in model space and one mesh per material; false after a
// reported error, with the record partly filled.
bool R_LoadPSK(const axPskModel &psk, axMd5MeshFile &mesh, int flags, const axVec3 *offset, const axMat3 *rotation,
	float scale);
// The PSA's first animation against the mesh record converted from the PSK
// with the same options; false when its keys or bones fall short.
bool PSA_ConvertMd5Anim(const axPsaAnim &psa, const axPskModel &psk, axMd5AnimFile &anim, const axMd5MeshFile &mesh,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale);

#endif
