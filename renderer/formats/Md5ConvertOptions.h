// What one conversion to md5 is asked to do.
#ifndef VORN3_RENDERER_FORMATS_MD5CONVERTOPTIONS_H
#define VORN3_RENDERER_FORMATS_MD5CONVERTOPTIONS_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axCmdArgs;
class axDecl;

// Bits of the mask of options a command line or definition gave.
const int MD5CONVERT_GAVE_MESH = 0x1;
const int MD5CONVERT_GAVE_SCALE = 0x2;
const int MD5CONVERT_GAVE_FLAGS = 0x4;
const int MD5CONVERT_GAVE_OFFSET = 0x8;
const int MD5CONVERT_GAVE_ROTATION = 0x10;
const int MD5CONVERT_GAVE_ANIMATIONS = 0x20;
const int MD5CONVERT_GAVE_SAVE_PATH = 0x40;

// What one conversion to MD5 is asked to do, from a command line or an
// entity definition. A scale of -1 means none; the two origin flags never
// stay set together.
class axMd5ConvertOptions {
public:
	axMd5ConvertOptions() { Clear(); }

	void Clear();
	// The record line by line on the console.
	void Print() const;
	// Sets an origin flag; "renameOrigin" wins over "addOrigin".
	void SetFlag(int flag);

	const axDecl *entityDef;
	axStr type;
	float scale;
	axVec3 offset;
	axMat3 rotation;
	int flags;
	axStr mesh;
	axStrList animNames;
	axStrList animations;
	axStr savePath;
};

// Reads the options of a command's arguments into the record, which is not
// cleared first; the mask of what was given.
int R_ParseMd5ConvertParams(const axCmdArgs &args, axMd5ConvertOptions &options);
// The same into a cleared record, printed, then each given field copied to
// its out-pointer when that is not null; the rest is left untouched.
int R_ParseMd5ConvertArgs(const axCmdArgs &args, axStr *mesh, int *flags, float *scale, axVec3 *offset,
	axMat3 *rotation, axStrList *animations, axStr *savePath);

#endif
