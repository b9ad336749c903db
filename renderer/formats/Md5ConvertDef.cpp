// Conversions named by entity definitions, and the commands that run and
// clean them.
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/math/Angles.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/ConvertCommands.h"
#include "renderer/formats/Md5ConvertCommands.h"
#include "renderer/formats/Md5ConvertOptions.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/models/import/Md5FileHelpers.h"

namespace {

// R_ConvertMd5DefByName puts this folder in front of a name it can't find. ForEachMarkedDef spells
// the same prefix out with its slash and a length of 11, so a new folder name has to be changed
// there too.
const char *const convertFolder = "md5convert";

// The origin flag a flag value names, or 0.
int FlagOf(const char *value) {
	if (axStr::CompareNoCase(value, "addOrigin") == 0) {
		return MD5CONVERT_ADD_ORIGIN;
	}
	if (axStr::CompareNoCase(value, "renameOrigin") == 0) {
		return MD5CONVERT_RENAME_ORIGIN;
	}
	return 0;
}

// Flags come from two places and add to each other: the comma-separated list under "allFlags" and
// the value of each key that starts with "flag". Passing the previous pair back to MatchPrefix
// moves on to the next match.
void ReadFlags(const axDict &dict, axMd5ConvertOptions &options) {
	axStrList items;
	axStr::Split(items, dict.GetString("allFlags"), ',');
	for (const axStr &item : items) {
		options.SetFlag(FlagOf(item.Text()));
	}
	for (const axKeyValue *kv = dict.MatchPrefix("flag"); kv; kv = dict.MatchPrefix("flag", kv)) {
		options.SetFlag(FlagOf(kv->GetValue().Text()));
	}
}

void ReadAnimations(const axDict &dict, axMd5ConvertOptions &options) {
	for (const axKeyValue *kv = dict.MatchPrefix("anim "); kv; kv = dict.MatchPrefix("anim ", kv)) {
		// The 5 is the length of "anim " with its space. A key "anim walk" gives the name "walk",
		// and its value is the animation file.
		axStr name = kv->GetKey().Text() + 5;
		name.StripTrailingWhitespace();
		name.StripLeading(' ');
		// Both lists grow together, so animations[i] and animNames[i] describe the same animation.
		options.animations.Append(kv->GetValue());
		options.animNames.Append(name);
	}
}

typedef bool (*md5ConvertDefHandler_t)(const axMd5ConvertOptions &options);

// The type is matched regardless of case, and null means that no converter takes it. A new format
// needs a row here and a handler of the same signature.
md5ConvertDefHandler_t HandlerOf(const char *type) {
	static const struct {
		const char *type;
		md5ConvertDefHandler_t handler;
	} handlers[] = {
		{"psk", R_Md5ConvertPSKDef},
		{"iqm", R_Md5ConvertIQMDef},
		{"smd", R_Md5ConvertSMDDef},
		{"gltf", R_Md5ConvertGLTFDef},
		{"glb", R_Md5ConvertGLTFDef},
		{"md5meshv6", R_ConvertMd5V6Def},
	};
	for (const auto &entry : handlers) {
		if (axStr::CompareNoCase(type, entry.type) == 0) {
			return entry.handler;
		}
	}
	return nullptr;
}

// The result can be null when no such definition exists, and both callers test for that before
// using it.
const axDeclEntityDef *FindDef(const char *name) {
	return static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_ENTITYDEF, name, false));
}

// Every entity definition that is parsed, or named in the converters'
// folder (parsed now).
template <class Visit> void ForEachMarkedDef(Visit visit) {
	const int count = declManager->GetNumDecls(DECL_ENTITYDEF);
	for (int i = 0; i < count; i++) {
		// The definition is fetched without parsing it, so that its state and name can be tested
		// first.
		const axDecl *decl = declManager->DeclByIndex(DECL_ENTITYDEF, i, false);
		if (!decl) {
			continue;
		}
		if (decl->GetState() == DS_UNPARSED) {
			// Unparsed definitions outside the folder are passed over rather than parsed. One that
			// sets "md5convert" but lies elsewhere is therefore visited only once something else
			// has parsed it.
			if (axStr::CompareNoCaseN(decl->GetName(), "md5convert/", 11) != 0) {
				continue;
			}
			decl = declManager->DeclByIndex(DECL_ENTITYDEF, i, true);
		}
		visit(static_cast<const axDeclEntityDef *>(decl));
	}
}

// A conversion's output removed from the save folder, once; a copy the file
// system still reads lies outside it and stays.
void RemoveOutput(const char *kind, const axStr &path) {
	axLib::common->Printf("Remove %s '%s'\n", kind, path.Text());
	axLib::fileSystem->RemoveFile(path.Text());
	// A null buffer asks only whether the file can still be found; a length of 0 or more means
	// that another copy remains.
	if (axLib::fileSystem->ReadFile(path.Text(), nullptr) >= 0) {
		axLib::common->Printf("Can't remove '%s' outside the save folder\n", path.Text());
	}
}

void ConvertMd5Def_f(const axCmdArgs &args) {
	if (args.Argc() < 2) {
		axLib::common->Printf("Usage: %s <entityDef>\n", args.Argv(0));
		return;
	}
	R_ConvertMd5DefByName(args.Argv(1));
}

void ConvertMd5AllDefs_f(const axCmdArgs &) {
	ForEachMarkedDef([](const axDeclEntityDef *def) {
		// The visit also reaches parsed definitions that have nothing to do with conversion.
		// R_ConvertMd5Def parses strictly, which skips the "md5convert" test, so it has to be made
		// here.
		if (def->dict.GetInt("md5convert", "0") != 0) {
			R_ConvertMd5Def(def);
		}
	});
}

void CleanConvertedMd5_f(const axCmdArgs &args) {
	if (args.Argc() < 2) {
		// With no arguments every visited definition is passed on; R_CleanConvertedMd5 itself
		// drops those without a non-zero "md5convert".
		ForEachMarkedDef(R_CleanConvertedMd5);
		return;
	}
	for (int i = 1; i < args.Argc(); i++) {
		// Names are looked up exactly as typed, without the folder retry of R_ConvertMd5DefByName,
		// and unknown ones are skipped silently.
		if (const axDeclEntityDef *def = FindDef(args.Argv(i))) {
			R_CleanConvertedMd5(def);
		}
	}
}

void CompleteEntityDef(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionDeclName(args, callback, DECL_ENTITYDEF);
}

}

// Every false return comes before the first write to options, so a rejected definition leaves the
// record untouched. A strict call ignores the "md5convert" key, since the caller has chosen the
// definition; a lenient one accepts a missing mesh as an empty name.
bool R_ParseMd5ConvertDef(axMd5ConvertOptions &options, const axDeclEntityDef *def, bool strict) {
	const axDict &dict = def->dict;
	if (!strict && dict.GetInt("md5convert", "0") == 0) {
		return false;
	}
	axLib::common->Printf("Parse md5convert from '%s'\n", def->GetName());
	const axKeyValue *mesh = dict.FindKey("mesh");
	if (!mesh && strict) {
		axLib::common->Printf("Missing mesh in entityDef '%s'\n", def->GetName());
		return false;
	}
	const char *meshName = mesh ? mesh->GetValue().Text() : "";
	axStr type;
	if (const axKeyValue *typeKey = dict.FindKey("type")) {
		type = typeKey->GetValue();
	} else {
		axLib::common->Warning("Missing animation model type in entityDef '%s', try fetch from mesh name '%s'",
			def->GetName(), meshName);
		// Without a "type" key the mesh's extension decides: a mesh ending in ".iqm" gives "iqm",
		// which HandlerOf then looks up.
		axStr(meshName).ExtractFileExtension(type);
		if (type.Length() == 0 && strict) {
			axLib::common->Printf("Unable to get animation model type by mesh '%s' in entityDef '%s'\n", meshName,
				def->GetName());
			return false;
		}
		axLib::common->Printf("Found type '%s' from mesh in entityDef '%s'\n", type.Text(), def->GetName());
	}
	options.type = type;
	options.entityDef = def;
	options.mesh = meshName;
	// The default of -1 stands for no scaling, as axMd5ConvertRules::Scales accepts only values
	// above 0.
	options.scale = dict.GetFloat("scale", "-1.0");
	options.offset = dict.GetVector("offset", "0 0 0");
	// The rotation is set only when the key exists; otherwise the record keeps its initial state.
	if (dict.FindKey("rotation")) {
		options.rotation = dict.GetAngles("rotation", "0 0 0").ToMat3();
	}
	options.savePath = dict.GetString("savePath");
	ReadFlags(dict, options);
	ReadAnimations(dict, options);
	// This is only a warning, so a definition with just a mesh still goes on to be converted.
	if (options.animations.Num() == 0) {
		axLib::common->Warning("Missing animation in entityDef '%s'", def->GetName());
	}
	return true;
}

bool R_ConvertMd5Def(const axDeclEntityDef *def) {
	axMd5ConvertOptions options;
	if (!R_ParseMd5ConvertDef(options, def, true)) {
		return false;
	}
	const md5ConvertDefHandler_t handler = HandlerOf(options.type.Text());
	if (!handler) {
		axLib::common->Printf("Unsupported animation model type '%s' in entityDef '%s'\n", options.type.Text(),
			def->GetName());
		return false;
	}
	return handler(options);
}

// The name is tried as given first, then once more inside the folder: "imp" is retried as
// "md5convert/imp".
bool R_ConvertMd5DefByName(const char *name) {
	const axDeclEntityDef *def = FindDef(name);
	if (!def) {
		axStr prefixed = convertFolder;
		prefixed.AppendPath(name);
		axLib::common->Warning("Source animation model entityDef '%s' not found, try find '%s'", name,
			prefixed.Text());
		def = FindDef(prefixed.Text());
		if (!def) {
			axLib::common->Printf("Source animation model entityDef '%s' not found\n", prefixed.Text());
			return false;
		}
	}
	return R_ConvertMd5Def(def);
}

// The output paths are worked out again from the definition, not from a record of what was
// written. They must follow the same naming as the converters, and editing the mesh, animation or
// savePath keys after a conversion leaves the earlier files behind.
void R_CleanConvertedMd5(const axDeclEntityDef *def) {
	axMd5ConvertOptions options;
	if (!R_ParseMd5ConvertDef(options, def, false)) {
		return;
	}
	axLib::common->Printf("Cleaning converted md5 model from '%s'\n", def->GetName());
	// The lenient parse lets a definition without a mesh through, which leaves no md5mesh path to
	// build.
	if (options.mesh.Length() != 0) {
		RemoveOutput("md5mesh", R_Md5OutputPath(options.mesh.Text(), ".md5mesh", options.savePath.Text()));
	}
	for (const axStr &animation : options.animations) {
		RemoveOutput("md5anim", MD5AnimOutputPath(animation.Text(), options.savePath.Text()));
	}
	axLib::common->Printf("Clean done\n");
}

void R_AddMd5ConvertCommands() {
	// The two commands that take a definition's name complete it on the console; convertMd5AllDefs
	// takes no argument and has no completion.
	static const md5ConvertCommand_t commands[] = {
		{"convertMd5Def", ConvertMd5Def_f, "Convert other type animation model entityDef to md5mesh/md5anim",
			CompleteEntityDef},
		{"cleanConvertedMd5", CleanConvertedMd5_f, "Clean converted md5mesh/md5anim", CompleteEntityDef},
		{"convertMd5AllDefs", ConvertMd5AllDefs_f,
			"Convert all other type animation models entityDef to md5mesh/md5anim", nullptr},
	};
	R_AddConvertCommands(commands, sizeof(commands) / sizeof(commands[0]));
}
