// The model converters' console commands: registration, file completion,
// the command and definition runners, and the checked writes of results.
#include "renderer/formats/ConvertCommands.h"

#include <cmath>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5MeshFile.h"
#include "renderer/models/import/Md5FileHelpers.h"

namespace {

// The one list shared by registration and removal. Being local to the function, it is built on the
// first call, whenever that comes.
axStrList &RegisteredCommands() {
	static axStrList names;
	return names;
}

// With a single extension b is null and ends the list early; the final nullptr closes it when both
// are given.
void CompleteFiles(const axCmdArgs &args, argCompletionCallback_t callback, const char *a, const char *b = nullptr) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "", false, a, b, nullptr);
}

// An entry made of decimal digits only (the empty one too) selects by index.
bool IsIndex(const char *entry) {
	for (const char *c = entry; *c; c++) {
		// A sign or a letter makes the entry a name: "007" is index 7, while "-1" and "walk2" are
		// looked up by name.
		if (*c < '0' || *c > '9') {
			return false;
		}
	}
	return true;
}

// The entry's decimal value, past any int the index could not be.
int IndexValue(const char *entry) {
	// Expects an entry that passed IsIndex. The limit is tested after each digit, so the wide
	// value can't overflow however long the entry is. "2147483648" comes back as 2147483647, which
	// the caller's range test then turns down, and an empty entry gives 0.
	long long value = 0;
	for (const char *c = entry; *c; c++) {
		value = value * 10 + (*c - '0');
		if (value > 0x7fffffff) {
			return 0x7fffffff;
		}
	}
	return static_cast<int>(value);
}

}

void R_AddConvertCommands(const md5ConvertCommand_t *commands, int count) {
	for (int i = 0; i < count; i++) {
		cmdSystem->AddCommand(commands[i].name, commands[i].function, CMD_FL_RENDERER, commands[i].help,
			commands[i].completion);
		// Remembered by name so that R_RemoveConvertCommands can undo the registration without the
		// table.
		RegisteredCommands().Append(commands[i].name);
	}
}

void R_AddModelConvertCommands() {
	R_AddMd5V6Commands();
	R_AddMd5ConvertCommands();
	PSK_RegisterCommands();
	IQM_RegisterCommands();
	SMD_RegisterCommands();
	GLTF_RegisterCommands();
}

void R_RemoveConvertCommands() {
	axStrList &names = RegisteredCommands();
	for (int i = 0; i < names.Num(); i++) {
		cmdSystem->RemoveCommand(names[i].Text());
	}
	// Emptied so that a second removal does nothing and a later registration starts afresh.
	names.Clear();
}

void R_CompletePsk(const axCmdArgs &args, argCompletionCallback_t callback) {
	CompleteFiles(args, callback, ".psk");
}

void R_CompletePskPsa(const axCmdArgs &args, argCompletionCallback_t callback) {
	CompleteFiles(args, callback, ".psk", ".psa");
}

void R_CompleteIqm(const axCmdArgs &args, argCompletionCallback_t callback) {
	CompleteFiles(args, callback, ".iqm");
}

void R_CompleteSmd(const axCmdArgs &args, argCompletionCallback_t callback) {
	CompleteFiles(args, callback, ".smd");
}

void R_CompleteGltf(const axCmdArgs &args, argCompletionCallback_t callback) {
	CompleteFiles(args, callback, ".gltf", ".glb");
}

void R_CompleteMd5Mesh(const axCmdArgs &args, argCompletionCallback_t callback) {
	CompleteFiles(args, callback, ".md5mesh");
}

void R_CompleteMd5MeshAnim(const axCmdArgs &args, argCompletionCallback_t callback) {
	CompleteFiles(args, callback, ".md5mesh", ".md5anim");
}

void R_RunConvertCommand(const axCmdArgs &args, int fewestArgs, const char *usage, md5ConvertDriver_t driver,
	bool writeMesh, bool takesAnimations) {
	if (args.Argc() < fewestArgs) {
		axLib::common->Printf(usage, args.Argv(0));
		return;
	}
	axMd5ConvertOptions options;
	// The mask tells which options were really given. Through it the driver gets a null offset or
	// rotation for an option left out, and a pointer for one given, even if its value is zero.
	const int mask = R_ParseMd5ConvertArgs(args, &options.mesh, &options.flags, &options.scale, &options.offset,
		&options.rotation, takesAnimations ? &options.animations : nullptr, &options.savePath);
	// Enough arguments may still all be options, so the model is checked separately.
	if (options.mesh.Length() == 0) {
		axLib::common->Printf(usage, args.Argv(0));
		return;
	}
	// The driver's count of written files is not used here. The save path is passed even when
	// empty, whereas R_RunConvertDef passes null for an empty one.
	driver(options.mesh.Text(), writeMesh, takesAnimations ? &options.animations : nullptr, options.flags,
		(mask & MD5CONVERT_GAVE_OFFSET) ? &options.offset : nullptr,
		(mask & MD5CONVERT_GAVE_ROTATION) ? &options.rotation : nullptr, options.savePath.Text(), options.scale);
}

bool R_RunConvertDef(const axMd5ConvertOptions &options, md5ConvertDriver_t driver, const char *failure) {
	const axVec3 &o = options.offset;
	// A definition has no mask of given options, so the values decide: a zero offset or a rotation
	// within 1e-6 of identity is passed as null.
	const bool moves = o.x != 0.0f || o.y != 0.0f || o.z != 0.0f;
	const bool turns = !options.rotation.IsIdentity(1e-6f);
	const int written = driver(options.mesh.Text(), true, &options.animations, options.flags,
		moves ? &options.offset : nullptr, turns ? &options.rotation : nullptr,
		options.savePath.Length() ? options.savePath.Text() : nullptr, options.scale);
	// The mesh counts as one file and each listed animation as another: with 3 animations only a
	// result of 4 is a success.
	if (written == options.animations.Num() + 1) {
		return true;
	}
	axLib::common->Printf(failure, options.entityDef ? options.entityDef->GetName() : "");
	return false;
}

namespace {

// Reads count floats in a row from values, so count must not exceed the components of the vector
// passed in.
bool AllFinite(const float *values, int count) {
	for (int i = 0; i < count; i++) {
		if (!std::isfinite(values[i])) {
			return false;
		}
	}
	return true;
}

}

bool R_Md5MeshUsable(const axMd5MeshFile &mesh, const char *model) {
	if (mesh.joints.Num() == 0 || mesh.meshes.Num() == 0) {
		// Joints are named first when both are missing.
		axLib::common->Printf("%s: the conversion keeps %s\n", model, mesh.joints.Num() == 0 ? "no joint" : "no mesh");
		return false;
	}
	// A value no float holds would be written as "nan" or "inf", which no
	// reader takes back.
	for (const axMd5Joint &joint : mesh.joints) {
		// All four quaternion components are tested here, unlike the three of an animation's
		// joint.
		if (!AllFinite(joint.origin.ToFloatPtr(), 3) || !AllFinite(joint.orientation.ToFloatPtr(), 4)) {
			axLib::common->Printf("%s: joint '%s' is no finite pose\n", model, joint.name.Text());
			return false;
		}
	}
	for (int m = 0; m < mesh.meshes.Num(); m++) {
		for (const axMd5Vert &vert : mesh.meshes[m].verts) {
			if (!AllFinite(vert.st.ToFloatPtr(), 2)) {
				axLib::common->Printf("%s: mesh %d has a texture coordinate that is no finite number\n", model, m);
				return false;
			}
		}
		for (const axMd5Weight &weight : mesh.meshes[m].weights) {
			if (!std::isfinite(weight.bias) || !AllFinite(weight.position.ToFloatPtr(), 3)) {
				axLib::common->Printf("%s: mesh %d has a weight that is no finite number\n", model, m);
				return false;
			}
		}
	}
	return true;
}

// Checks bounds, base frame and frames in that order and stops at the first bad value, so one
// message is printed per animation.
bool R_Md5AnimUsable(const axMd5AnimFile &anim, const char *label) {
	for (const axBounds &bounds : anim.bounds) {
		if (!AllFinite(bounds[0].ToFloatPtr(), 3) || !AllFinite(bounds[1].ToFloatPtr(), 3)) {
			axLib::common->Printf("%s: a frame's bounds are no finite numbers\n", label);
			return false;
		}
	}
	// Shared by the base frame and the frames. An MD5 animation stores only x, y and z of a
	// quaternion, hence three orientation values.
	const auto posed = [](const axList<axMd5JointFrame> &joints) {
		for (const axMd5JointFrame &joint : joints) {
			if (!AllFinite(joint.origin.ToFloatPtr(), 3) || !AllFinite(joint.orientation.ToFloatPtr(), 3)) {
				return false;
			}
		}
		return true;
	};
	if (!posed(anim.baseFrame)) {
		axLib::common->Printf("%s: the base frame holds a value that is no finite number\n", label);
		return false;
	}
	for (int f = 0; f < anim.frames.Num(); f++) {
		if (!posed(anim.frames[f].joints)) {
			axLib::common->Printf("%s: frame %d holds a value that is no finite number\n", label, f);
			return false;
		}
	}
	return true;
}

bool R_OutputReplacesSource(const char *output, const char *source) {
	// Different names can't clash, so the disk is touched only when they match.
	if (axLib::fileSystem->FilenameCompare(output, source) != 0) {
		return false;
	}
	// A matching name is not enough: the source may have been read from elsewhere than the save
	// folder, where writing destroys nothing. Only a file that opens at the output's own OS path
	// counts.
	axFile *saved = axLib::fileSystem->OpenExplicitFileRead(axLib::fileSystem->RelativePathToOSPath(output));
	if (!saved) {
		return false;
	}
	axLib::fileSystem->CloseFile(saved);
	axLib::common->Printf("%s would overwrite its source\n", output);
	return true;
}

int R_WriteConvertedMesh(axMd5MeshFile &mesh, const char *model, const char *savePath, bool writeMesh) {
	// Reports success yet returns 0, since the result counts files written and not conversions.
	if (!writeMesh) {
		axLib::common->Printf("Convert md5mesh successful: %s\n", model);
		return 0;
	}
	// Changes the caller's mesh: each call that gets this far appends the model to its command
	// line.
	mesh.commandline += axStr(" - ") + model;
	const axStr output = R_Md5OutputPath(model, ".md5mesh", savePath);
	// The source test has to come before Write, which the short circuit skips when the output
	// would replace the source. R_Md5MeshUsable is not called here, so a caller that wants its
	// checks runs it beforehand.
	if (R_OutputReplacesSource(output.Text(), model) || !mesh.Write(output.Text())) {
		axLib::common->Printf("Convert md5mesh fail: %s\n", model);
		return 0;
	}
	axLib::common->Printf("Convert md5mesh successful: %s -> %s\n", model, output.Text());
	return 1;
}

int R_WriteConvertedAnim(axMd5AnimFile &anim, const char *label, const char *output, const char *source) {
	anim.commandline += axStr(" - ") + label;
	// Evaluated left to right: bad numbers or an output that would replace the source stop the
	// chain before Write touches a file.
	if (!R_Md5AnimUsable(anim, label) || R_OutputReplacesSource(output, source) || !anim.Write(output)) {
		axLib::common->Printf("Convert md5anim fail: %s\n", label);
		return 0;
	}
	axLib::common->Printf("Convert md5anim successful: %s -> %s\n", label, output);
	return 1;
}

int R_ConvertNamedAnims(const axMd5AnimSource &source, const char *format, const char *model,
	const axStrList &animations, const char *savePath) {
	// A copy, because an empty list is filled below with "0", "1" and so on, letting "convert
	// everything" run through the same index path as entries typed by the user.
	axStrList entries = animations;
	if (entries.Num() == 0) {
		for (int i = 0; i < source.NumAnims(); i++) {
			axStr index;
			axStr::Format(index, "%d", i);
			entries.Append(index);
		}
	}
	int written = 0;
	for (int i = 0; i < entries.Num(); i++) {
		const char *entry = entries[i].Text();
		// A fresh animation per entry, so nothing carries over from the one before.
		axMd5AnimFile anim;
		axStr label;
		axStr output;
		bool converted;
		if (IsIndex(entry)) {
			const int index = IndexValue(entry);
			// IndexName is asked only for an index in range. It may still return null, which is
			// reported as an invalid index too.
			const char *name = index < source.NumAnims() ? source.IndexName(index) : nullptr;
			if (!name) {
				axLib::common->Printf("Invalid animation index '%d'\n", index);
				// A bad entry is skipped and the rest are still converted; the caller sees it only
				// as a lower count.
				continue;
			}
			axLib::common->Printf("Convert %s animation to md5anim: %d -> %s\n", format, index, name);
			converted = source.ConvertIndex(index, anim);
			label = name;
			// An animation picked by index has no path of its own, so its name is put in the
			// model's folder: "models/a/b.glb" with "walk" gives "models/a/walk" as the base of
			// the output path.
			axStr path = model;
			path.StripFilename();
			path.AppendPath(name);
			output = MD5AnimOutputPath(path.Text(), savePath);
		} else {
			// The lookup uses the bare name while the output keeps the entry's path:
			// "anims/walk.md5anim" is searched as "walk" but written according to the full entry.
			axStr key = entry;
			key.StripPath();
			key.StripFileExtension();
			axLib::common->Printf("Convert %s animation to md5anim: %s -> %s\n", format, entry, key.Text());
			converted = source.ConvertName(key.Text(), anim);
			label = entry;
			output = MD5AnimOutputPath(entry, savePath);
		}
		if (!converted) {
			axLib::common->Printf("Convert md5anim fail: %s\n", label.Text());
			continue;
		}
		// The model is the source to protect here, as the animations were read from it.
		written += R_WriteConvertedAnim(anim, label.Text(), output.Text(), model);
	}
	return written;
}
