// The drivers, definition handlers and commands of the md5 converters.
#ifndef VORN3_RENDERER_FORMATS_MD5CONVERTCOMMANDS_H
#define VORN3_RENDERER_FORMATS_MD5CONVERTCOMMANDS_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"

class axCmdArgs;
class axDeclEntityDef;
class axMd5ConvertOptions;

// The model converters' drivers: the model file read, its mesh converted,
// written when writeMesh is set, and each listed animation converted against
// it and written below fs_savepath (inside savePath when one is given). The
// number of files written.
int R_Md5ConvertPSK(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale);
int R_Md5ConvertIQM(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale);
int R_Md5ConvertSMD(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale);
int R_Md5ConvertGLTF(const char *model, bool writeMesh, const axStrList *animations, int flags, const axVec3 *offset,
	const axMat3 *rotation, const char *savePath, float scale);
int R_ConvertMd5V6Files(const char *meshFile, bool writeMesh, const axStrList *animations, int flags,
	const axVec3 *offset, const axMat3 *rotation, const char *savePath, float scale);

// A definition's conversion of each type: true when the mesh and every
// animation were written.
bool R_Md5ConvertPSKDef(const axMd5ConvertOptions &options);
bool R_Md5ConvertIQMDef(const axMd5ConvertOptions &options);
bool R_Md5ConvertSMDDef(const axMd5ConvertOptions &options);
bool R_Md5ConvertGLTFDef(const axMd5ConvertOptions &options);
bool R_ConvertMd5V6Def(const axMd5ConvertOptions &options);

// The OBJ exports of each format.
void PskToObj_f(const axCmdArgs &args);
void IqmToObj_f(const axCmdArgs &args);
void SmdToObj_f(const axCmdArgs &args);
void GltfToObj_f(const axCmdArgs &args);

// Entity-definition batch conversion: a definition read into the record
// (strict ones need a mesh and a type; the others need a non-zero
// "md5convert"), converted, looked up by name, and its outputs removed.
bool R_ParseMd5ConvertDef(axMd5ConvertOptions &options, const axDeclEntityDef *def, bool strict);
bool R_ConvertMd5Def(const axDeclEntityDef *def);
bool R_ConvertMd5DefByName(const char *name);
void R_CleanConvertedMd5(const axDeclEntityDef *def);

// The console commands of each format (md5mesh, md5anim, both, OBJ), of
// version 6 and of the definitions; R_RemoveConvertCommands undoes them.
void PSK_RegisterCommands();
void IQM_RegisterCommands();
void SMD_RegisterCommands();
void GLTF_RegisterCommands();
void R_AddMd5V6Commands();
void R_AddMd5ConvertCommands();

#endif
