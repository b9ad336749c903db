// What the model converters' commands, drivers and definitions share.
#ifndef VORN3_RENDERER_FORMATS_CONVERTCOMMANDS_H
#define VORN3_RENDERER_FORMATS_CONVERTCOMMANDS_H

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/models/import/Md5FileHelpers.h"

class axMd5ConvertOptions;
class axMd5MeshFile;

// What every conversion command, driver and definition handler of the model
// converters shares.

// The options of every conversion command's usage line, which the line
// then closes.
#define MD5CONVERT_USAGE_OPTIONS                                                                                \
	"[-scale <scale> -addOrigin -renameOrigin -offset <\"x-axis y-axis z-axis\"> -rotation <\"pitch yaw roll\"> " \
	"-savePath <output path>"

// A format's conversion: the number of files written.
typedef int (*md5ConvertDriver_t)(const char *model, bool writeMesh, const axStrList *animations, int flags,
	const axVec3 *offset, const axMat3 *rotation, const char *savePath, float scale);

struct md5ConvertCommand_t {
	const char *name;
	cmdFunction_t function;
	const char *help;
	completionFunc_t completion;
};

// Registers the renderer's commands of the table; R_RemoveConvertCommands
// removes every command registered so.
void R_AddConvertCommands(const md5ConvertCommand_t *commands, int count);
void R_RemoveConvertCommands();
// Every converter's commands: version 6, the definitions, then PSK, IQM,
// SMD and glTF.
void R_AddModelConvertCommands();

// File-name completions of the converters' sources.
void R_CompletePsk(const axCmdArgs &args, argCompletionCallback_t callback);
void R_CompletePskPsa(const axCmdArgs &args, argCompletionCallback_t callback);
void R_CompleteIqm(const axCmdArgs &args, argCompletionCallback_t callback);
void R_CompleteSmd(const axCmdArgs &args, argCompletionCallback_t callback);
void R_CompleteGltf(const axCmdArgs &args, argCompletionCallback_t callback);
void R_CompleteMd5Mesh(const axCmdArgs &args, argCompletionCallback_t callback);
void R_CompleteMd5MeshAnim(const axCmdArgs &args, argCompletionCallback_t callback);

// A conversion command: the usage line (with the command's name) for too
// few arguments or no model, otherwise the driver with the options given.
void R_RunConvertCommand(const axCmdArgs &args, int fewestArgs, const char *usage, md5ConvertDriver_t driver,
	bool writeMesh, bool takesAnimations);
// A definition's conversion: true when the mesh and every animation were
// written, otherwise the failure line (a format naming the definition).
bool R_RunConvertDef(const axMd5ConvertOptions &options, md5ConvertDriver_t driver, const char *failure);

// Whether the output is the source itself, read from the save folder, which
// a write would destroy; "%s would overwrite its source" when it is.
bool R_OutputReplacesSource(const char *output, const char *source);
// Whether a converted mesh can be written: it keeps a joint and a mesh,
// and every value is a finite number; the reason printed when not.
bool R_Md5MeshUsable(const axMd5MeshFile &mesh, const char *model);
// Whether a converted animation holds finite numbers only; the reason
// printed when not.
bool R_Md5AnimUsable(const axMd5AnimFile &anim, const char *label);
// The converted mesh named after its source and written, or, without
// writeMesh, only reported; the files written (0 or 1).
int R_WriteConvertedMesh(axMd5MeshFile &mesh, const char *model, const char *savePath, bool writeMesh);
// The converted animation named after its label and written to the output;
// the files written (0 or 1).
int R_WriteConvertedAnim(axMd5AnimFile &anim, const char *label, const char *output, const char *source);

// Each animation file of the list read into its own Source by load (or
// parseFailure printed with its name), converted by convert and written
// beside it or inside the save path; the files written.
template <class Source, class Load, class Convert>
int R_ConvertAnimFiles(const axStrList *animations, const char *savePath, const char *parseFailure, Load load,
	Convert convert) {
	int written = 0;
	for (int i = 0; animations && i < animations->Num(); i++) {
		const char *entry = (*animations)[i].Text();
		Source source;
		if (!load(source, entry)) {
			axLib::common->Printf(parseFailure, entry);
			continue;
		}
		axMd5AnimFile anim;
		if (!convert(source, anim)) {
			axLib::common->Printf("Convert md5anim fail: %s\n", entry);
			continue;
		}
		written += R_WriteConvertedAnim(anim, entry, MD5AnimOutputPath(entry, savePath).Text(), entry);
	}
	return written;
}

// The animations of a model file that holds several, converted by name or
// by index.
class axMd5AnimSource {
public:
	virtual ~axMd5AnimSource() = default;
	virtual int NumAnims() const = 0;
	// The name of a valid index, or null.
	virtual const char *IndexName(int index) const = 0;
	virtual bool ConvertIndex(int index, axMd5AnimFile &anim) const = 0;
	virtual bool ConvertName(const char *key, axMd5AnimFile &anim) const = 0;
};
// Each entry of the list (every animation by index for an empty list)
// converted and written; the files written. The format names the source
// in the progress lines ("iqm", "gltf/glb").
int R_ConvertNamedAnims(const axMd5AnimSource &source, const char *format, const char *model,
	const axStrList &animations, const char *savePath);

#endif
