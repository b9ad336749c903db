// The options of a conversion, read from a command line or a definition.
#include "renderer/formats/Md5ConvertOptions.h"

#include <cstdio>
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/math/Angles.h"
#include "lib/text/CmdArgs.h"
#include "renderer/formats/Md5ConvertCommon.h"

void axMd5ConvertOptions::Clear() {
	entityDef = nullptr;
	type.FreeData();
	scale = -1.0f;
	offset.Zero();
	rotation = axMat3::identity;
	flags = 0;
	mesh.FreeData();
	animNames.Clear();
	animations.Clear();
	savePath.FreeData();
}

void axMd5ConvertOptions::SetFlag(int flag) {
	flags |= flag;
	if ((flags & MD5CONVERT_RENAME_ORIGIN) != 0) {
		flags &= ~MD5CONVERT_ADD_ORIGIN;
	}
}

void axMd5ConvertOptions::Print() const {
	axCommon *out = axLib::common;
	out->Printf("entityDef: %s\n", entityDef ? entityDef->GetName() : "<none>");
	out->Printf("Type: %s\n", type.Text());
	out->Printf("Mesh: %s\n", mesh.Text());
	out->Printf("Scale: %f\n", scale);
	out->Printf("Flags: 0x%X\n", static_cast<unsigned>(flags));
	if (flags & MD5CONVERT_ADD_ORIGIN) {
		out->Printf("  Add origin bone\n");
	}
	if (flags & MD5CONVERT_RENAME_ORIGIN) {
		out->Printf("  Rename origin bone\n");
	}
	out->Printf("Offset: %f, %f, %f\n", offset.x, offset.y, offset.z);
	const axAngles angles = rotation.ToAngles();
	out->Printf("Rotation angle: %f, %f, %f\n", angles.pitch, angles.yaw, angles.roll);
	out->Printf("Save path: %s\n", savePath.Text());
	out->Printf("Animations %d\n", animations.Num());
	for (int i = 0; i < animations.Num(); i++) {
		out->Printf("  %d: %s\n", i, animations[i].Text());
	}
}

namespace {

enum md5ParamKind_t { PARAM_UNKNOWN, PARAM_SCALE, PARAM_OFFSET, PARAM_ROTATION, PARAM_SAVE_PATH, PARAM_ADD_ORIGIN,
	PARAM_RENAME_ORIGIN, PARAM_ANIMATION };

md5ParamKind_t ParamKind(const char *name) {
	static const struct {
		const char *name;
		md5ParamKind_t kind;
	} names[] = {
		{"scale", PARAM_SCALE},
		{"offset", PARAM_OFFSET},
		{"rotation", PARAM_ROTATION},
		{"savePath", PARAM_SAVE_PATH},
		{"addOrigin", PARAM_ADD_ORIGIN},
		{"renameOrigin", PARAM_RENAME_ORIGIN},
		{"animation", PARAM_ANIMATION},
	};
	for (const auto &entry : names) {
		if (axStr::CompareNoCase(name, entry.name) == 0) {
			return entry.kind;
		}
	}
	return PARAM_UNKNOWN;
}

bool IsDash(const char *arg) {
	return arg[0] == '-' && arg[1] == '\0';
}

// The words of a command line as the console's tokenizer makes them: a
// console line comes split at each "-", while the program's command line
// hands its words over whole, so "-savePath" there becomes "-" and
// "savePath" here. Only a dash before a letter starts a name: "-2" stays a
// value.
class axConvertWords {
public:
	explicit axConvertWords(const axCmdArgs &args) {
		for (int i = 0; i < args.Argc(); i++) {
			const char *word = args.Argv(i);
			if (i > 0 && word[0] == '-' && IsLetter(word[1])) {
				words.Append("-");
				words.Append(word + 1);
			} else {
				words.Append(word);
			}
		}
	}
	int Argc() const { return words.Num(); }
	const char *Argv(int i) const { return i >= 0 && i < words.Num() ? words[i].Text() : ""; }

private:
	static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
	axStrList words;
};

// The argument walk of one command line. A word it cannot take is printed:
// the conversion goes on without it.
class axMd5ParamWalk {
public:
	axMd5ParamWalk(const axCmdArgs &cmdArgs, axMd5ConvertOptions &options) : args(cmdArgs), options(options) {}

	int Run() {
		if (args.Argc() < 2) {
			return 0;
		}
		int i = 1;
		while (i < args.Argc()) {
			const char *arg = args.Argv(i);
			if (IsDash(arg)) {
				// After an unknown name a "-" is one more missing name.
				if (namesOnly) {
					axLib::common->Printf("Expect param name, but read '-'\n");
				}
				i = SkipDashes(i + 1);
				if (i >= args.Argc()) {
					break;
				}
			} else if (!namesOnly) {
				Positional(arg);
				i++;
				continue;
			}
			i = Option(i);
		}
		return mask;
	}

private:
	// The first argument from i on that is not "-", each "-" warned.
	int SkipDashes(int i) const {
		while (i < args.Argc() && IsDash(args.Argv(i))) {
			axLib::common->Printf("Expect param name, but read '-'\n");
			i++;
		}
		return i;
	}

	void Positional(const char *arg) {
		if (options.mesh.Length() == 0 && !inAnimation) {
			options.mesh = arg;
			const char *dot = std::strrchr(arg, '.');
			options.type = dot ? dot + 1 : "";
			mask |= MD5CONVERT_GAVE_MESH;
			return;
		}
		if (options.animations.FindIndex(axStr(arg)) < 0) {
			options.animations.Append(arg);
		}
		mask |= MD5CONVERT_GAVE_ANIMATIONS;
	}

	// The option named at i; the index after what it took.
	int Option(int i) {
		for (;;) {
			const char *name = args.Argv(i++);
			const md5ParamKind_t kind = ParamKind(name);
			inAnimation = false;
			if (kind == PARAM_UNKNOWN) {
				axLib::common->Printf("Unknown param name '%s'\n", name);
				namesOnly = true;
				return i;
			}
			namesOnly = false;
			switch (kind) {
			case PARAM_ADD_ORIGIN:
			case PARAM_RENAME_ORIGIN:
				options.SetFlag(kind == PARAM_ADD_ORIGIN ? MD5CONVERT_ADD_ORIGIN : MD5CONVERT_RENAME_ORIGIN);
				mask |= MD5CONVERT_GAVE_FLAGS;
				return i;
			case PARAM_ANIMATION:
				inAnimation = true;
				return i;
			default:
				break;
			}
			if (i >= args.Argc()) {
				return i;
			}
			if (!IsDash(args.Argv(i))) {
				Value(kind, args.Argv(i));
				return i + 1;
			}
			// A value that is "-" is a missing one: what follows is a name.
			i = SkipDashes(i);
			if (i >= args.Argc()) {
				return i;
			}
		}
	}

	void Value(md5ParamKind_t kind, const char *value) {
		float v[3];
		switch (kind) {
		case PARAM_SCALE:
			if (std::sscanf(value, "%f", &v[0]) != 1) {
				axLib::common->Printf("Parse scale value '%s' fail\n", value);
				return;
			}
			options.scale = v[0];
			mask |= MD5CONVERT_GAVE_SCALE;
			return;
		case PARAM_OFFSET:
			if (std::sscanf(value, "%f %f %f", &v[0], &v[1], &v[2]) != 3) {
				axLib::common->Printf("Parse offset value '%s' fail\n", value);
				return;
			}
			options.offset.Set(v[0], v[1], v[2]);
			mask |= MD5CONVERT_GAVE_OFFSET;
			return;
		case PARAM_ROTATION:
			if (std::sscanf(value, "%f %f %f", &v[0], &v[1], &v[2]) != 3) {
				axLib::common->Printf("Parse rotation value '%s' fail\n", value);
				return;
			}
			options.rotation = axAngles(v[0], v[1], v[2]).ToMat3();
			mask |= MD5CONVERT_GAVE_ROTATION;
			return;
		default:
			options.savePath = value;
			mask |= MD5CONVERT_GAVE_SAVE_PATH;
			return;
		}
	}

	const axConvertWords args;
	axMd5ConvertOptions &options;
	int mask = 0;
	bool inAnimation = false;
	// After an unknown name every argument is a name until a known one.
	bool namesOnly = false;
};

}

int R_ParseMd5ConvertParams(const axCmdArgs &args, axMd5ConvertOptions &options) {
	return axMd5ParamWalk(args, options).Run();
}

int R_ParseMd5ConvertArgs(const axCmdArgs &args, axStr *mesh, int *flags, float *scale, axVec3 *offset,
	axMat3 *rotation, axStrList *animations, axStr *savePath) {
	if (args.Argc() < 2) {
		return 0;
	}
	axMd5ConvertOptions options;
	const int mask = R_ParseMd5ConvertParams(args, options);
	options.Print();
	const auto give = [mask](int bit, auto *out, const auto &value) {
		if ((mask & bit) != 0 && out) {
			*out = value;
		}
	};
	give(MD5CONVERT_GAVE_MESH, mesh, options.mesh);
	give(MD5CONVERT_GAVE_FLAGS, flags, options.flags);
	give(MD5CONVERT_GAVE_SCALE, scale, options.scale);
	give(MD5CONVERT_GAVE_OFFSET, offset, options.offset);
	give(MD5CONVERT_GAVE_ROTATION, rotation, options.rotation);
	give(MD5CONVERT_GAVE_ANIMATIONS, animations, options.animations);
	give(MD5CONVERT_GAVE_SAVE_PATH, savePath, options.savePath);
	return mask;
}
