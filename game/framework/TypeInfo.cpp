// axTypeInfoTools: walking objects' variables through the type tables to
// print, write, compare or fill game state, and its console commands.
#include "game/framework/TypeInfo.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/Extrapolate.h"
#include "game/physics/Interpolate.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/Angles.h"
#include "lib/math/Quat.h"
#include "lib/math/VecX.h"
#include "lib/math/MatX.h"
#include "lib/text/Lexer.h"
#include "renderer/models/Model.h"

namespace {

// Writing state and comparing must leave out the same variables, as the comparison pairs lines
// with variables by order alone. Writing a file leaves out nothing, so its output is no input for
// a comparison.
enum varAction_t { ACTION_PRINT, ACTION_WRITE_FILE, ACTION_WRITE_STATE, ACTION_COMPARE, ACTION_FILL };

// What the current walk does with each variable.
struct walkState_t {
	// The public entry points set the action and what it needs before they call WriteClass. As
	// there is one shared state, a walk must not start another.
	varAction_t action = ACTION_PRINT;
	// Borrowed for the length of a walk; the walk itself never closes it.
	axFile *file = nullptr;
	int fillValue = 0;
	axLexer *lexer = nullptr;
	// Set at the first difference in an entity. The rest of its variables are then passed over, as
	// the lexer may no longer stand at the matching line.
	bool differs = false;
	// Counts entities rather than variables, as only the first difference in each is seen.
	int differences = 0;
};
walkState_t walk;

constexpr int ESCAPE_BUFFER = 16384;
char escapeBuffers[4][ESCAPE_BUFFER];
int nextEscapeBuffer = 0;

// Tabs, line breaks and backslashes as backslash sequences, cut to the
// buffer; up to four results live at once.
const char *Escaped(const char *text) {
	char *out = escapeBuffers[nextEscapeBuffer];
	// The mask works because the number of buffers is a power of two: after 3 comes 0. The fifth
	// call overwrites the first result.
	nextEscapeBuffer = (nextEscapeBuffer + 1) & 3;
	int n = 0;
	// Leaves room for a two-character escape and the terminator. The last pass starts at 16380 at
	// most, fills 16380 and 16381, and the zero goes to 16382.
	for (const char *s = text; *s && n < ESCAPE_BUFFER - 3; s++) {
		const char *escape = nullptr;
		switch (*s) {
		case '\t': escape = "\\t"; break;
		case '\n': escape = "\\n"; break;
		case '\v': escape = "\\v"; break;
		case '\r': escape = "\\r"; break;
		case '\\': escape = "\\\\"; break;
		default: break;
		}
		if (escape) {
			out[n++] = escape[0];
			out[n++] = escape[1];
		} else {
			out[n++] = *s;
		}
	}
	out[n] = '\0';
	return out;
}

// Name slots that a row leaves out are null, and Listed skips them. A scope with more than four
// names takes a second row, as axAnimator does.
struct scopedName_t {
	const char *scope;
	const char *names[4];
};

// Handles of the renderer: numbers that another run gives out differently.
const scopedName_t renderHandles[] = {
	{"axClipModel", {"renderModelHandle"}},
	{"axFXLocalAction", {"lightDefHandle", "modelDefHandle"}},
	{"axEntity", {"modelDefHandle"}},
	{"axLight", {"lightDefHandle"}},
	{"axAFEntity_Gibbable", {"skeletonModelDefHandle"}},
	{"axAFEntity_SteamPipe", {"steamModelHandle"}},
	{"axItem", {"itemShellHandle"}},
	{"axExplodingBarrel", {"particleModelDefHandle", "lightDefHandle"}},
	{"axProjectile", {"lightDefHandle"}},
	{"axNovaProjectile", {"secondModelDefHandle"}},
	{"axSmokeParticles", {"renderEntityHandle"}},
	{"axWeapon", {"muzzleFlashHandle", "worldMuzzleFlashHandle", "guiLightHandle", "nozzleGlowHandle"}},
};

// Variables that a reload may rightly change. The animator's caches of
// what its joints hold, when it blended them last and where a joint
// modifier was found last start over with the joints a restore builds.
const scopedName_t mayChange[] = {
	{"axAnimator", {"forceUpdate", "lastTransformTime", "AFPoseTime", "frameBounds"}},
	{"axAnimator", {"jointsPosed", "nextJointMod", "lastBlendTime"}},
	// The head's joint rotations, sized and set again every think.
	{"axAI", {"lookJointRotations"}},
	{"axClipModel", {"touchCount"}},
	{"axEntity", {"numPVSAreas", "renderView"}},
	{"axBrittleFracture", {"changed"}},
	{"renderEntity_t", {"origin", "axis", "bounds"}},
};

// Whether the table lists the variable; an element of an array or list
// ("name[3]") is listed with its variable.
bool Listed(const scopedName_t *table, int count, const char *scope, const char *name) {
	const char *bracket = std::strchr(name, '[');
	// For "origin[2]" only the first 6 characters count, so the element is looked up as "origin".
	const int length = bracket ? static_cast<int>(bracket - name) : static_cast<int>(std::strlen(name));
	for (int i = 0; i < count; i++) {
		// The search goes on after a scope that matched without the name, since a scope may have
		// several rows.
		if (axStr::CompareNoCase(table[i].scope, scope) != 0) {
			continue;
		}
		for (const char *listed : table[i].names) {
			// The lengths must agree first. Otherwise the 5 letters of "light" would match the
			// start of "lightDefHandle".
			if (listed && static_cast<int>(std::strlen(listed)) == length && !axStr::CompareNoCaseN(listed, name, length)) {
				return true;
			}
		}
	}
	return false;
}

// Handles are left out of state files and comparisons, and a fill passes them over as well, since
// overwriting one would lose track of what it refers to in the renderer.
bool IsRenderHandle(const char *scope, const char *name) {
	return Listed(renderHandles, sizeof(renderHandles) / sizeof(renderHandles[0]), scope, name);
}

// A combat model takes its bounds from the render model of the frame, which
// a reload builds again, and keeps them placed only from its next link on.
bool IsCombatModelBounds(const char *scope, const char *name, const char *prefix) {
	// WritePointer ends the path of a followed pointer with "::name->", so testing the tail finds
	// the combat model whatever class holds it.
	static const char combatModel[] = "::combatModel->";
	const size_t length = std::strlen(prefix);
	const size_t tail = sizeof(combatModel) - 1;
	bool bounds = false;
	for (const char *derived : {"bounds", "absoluteBounds", "placedBounds", "placed"}) {
		bounds = bounds || !axStr::CompareNoCase(name, derived);
	}
	// The length test comes before the subtraction, which would otherwise point in front of a
	// short prefix.
	return !axStr::CompareNoCase(scope, "axClipModel") && bounds && length >= tail &&
		   !axStr::CompareNoCase(prefix + length - tail, combatModel);
}

// Classes whose every variable, theirs and their members', a reload may
// change: the figure's physics, and the memos of the monsters' gaze, head
// and joint rotations, formed again at their first use.
const char *const changingScopes[] = {"axPhysics_AF", "axGazeAngles", "axGazeAhead", "axHeadMotion", "axJointRotation"};

bool MayChangeAfterReload(const char *scope, const char *name, const char *prefix) {
	static const char afPhysics[] = "axAFEntity_Base::af.axAF::physicsObj.axPhysics_AF";
	for (const char *changing : changingScopes) {
		// The scope test catches the class's own variables. Looking for "axPhysics_AF::" anywhere
		// in the path catches those of its members, however deep they lie.
		const std::string member = std::string(changing) + "::";
		if (!axStr::CompareNoCase(scope, changing) || axStr::FindText(prefix, member.c_str(), false) >= 0) {
			return true;
		}
	}
	return IsCombatModelBounds(scope, name, prefix) ||
		   !axStr::CompareNoCaseN(prefix, afPhysics, static_cast<int>(sizeof(afPhysics) - 1)) ||
		   Listed(mayChange, sizeof(mayChange) / sizeof(mayChange[0]), scope, name);
}

bool HasNaNText(const char *value) {
	// A vector's text holds several numbers, so the search goes on past a '#' that starts none of
	// the words. Only the start of a word is compared, so trailing digits do no harm.
	for (const char *s = std::strchr(value, '#'); s; s = std::strchr(s + 1, '#')) {
		for (const char *special : {"INF", "IND", "NAN", "QNAN", "SNAN"}) {
			if (!axStr::CompareNoCaseN(s + 1, special, static_cast<int>(std::strlen(special)))) {
				return true;
			}
		}
	}
	return false;
}

// One variable for the current action. Bytes that are not a plain value
// (none, or a member of a container) are not filled.
void VariableAction(const char *varName, const char *varType, const char *scope, const char *prefix,
	const char *postfix, const char *value, void *varPtr, int varSize, bool plainValue) {
	switch (walk.action) {
	case ACTION_PRINT:
		axLib::common->Printf("%s%s::%s%s = \"%s\"\n", prefix, scope, varName, postfix, value);
		break;
	case ACTION_WRITE_STATE:
		// This must stay the same test as in ACTION_COMPARE. A variable skipped on one side only
		// would pair every later line of the entity with the wrong variable.
		if (IsRenderHandle(scope, varName) || MayChangeAfterReload(scope, varName, prefix)) {
			break;
		}
		[[fallthrough]];
	case ACTION_WRITE_FILE:
		// Only warns; the line is written all the same, so the file keeps its order.
		if (HasNaNText(value)) {
			axLib::common->Warning("%s%s::%s%s = \"%s\"", prefix, scope, varName, postfix, value);
		}
		walk.file->WriteFloatString("%s%s::%s%s = \"%s\"\n", prefix, scope, varName, postfix, value);
		break;
	case ACTION_COMPARE: {
		// What a state file leaves out has no line to read.
		if (walk.differs || IsRenderHandle(scope, varName) || MayChangeAfterReload(scope, varName, prefix)) {
			break;
		}
		// The path before the "=" is passed over unread: a line belongs to a variable by its
		// position, not by its name.
		walk.lexer->SkipUntilString("=");
		axToken token;
		if (!walk.lexer->ExpectTokenType(TOKEN_STRING, 0, &token)) {
			walk.differs = true;
			walk.differences++;
			break;
		}
		// The texts are compared, not the bytes, so floats are equal when they print alike:
		// 0.0000001 and 0 both print as "0".
		if (axStr::Compare(token.Text(), value) != 0) {
			axLib::common->Printf("file %s, line %d: state diff for %s%s::%s%s\n%s\n%s\n", walk.lexer->GetFileName(),
				walk.lexer->GetLineNum(), prefix, scope, varName, postfix, token.Text(), value);
			walk.differs = true;
			walk.differences++;
		}
		break;
	}
	case ACTION_FILL:
		if (IsRenderHandle(scope, varName)) {
			break;
		}
		// Strings, lists, pointers and the like are reported and left alone, since overwriting
		// their bytes would break the object that manages them.
		if (!plainValue) {
			axLib::common->Printf(
				"InitTypeVariables: left %s%s::%s%s of type '%s'\n", prefix, scope, varName, postfix, varType);
			break;
		}
		if (varPtr && varSize > 0) {
			// Sets every byte to the low byte of the fill value, not the variable to the value:
			// filling with 1 makes a 4-byte int 0x01010101, or 16843009.
			std::memset(varPtr, walk.fillValue, static_cast<size_t>(varSize));
		}
		break;
	}
}

// The type text in single-blank tokens, without the qualifiers that change
// nothing of the bytes.
std::vector<std::string> TypeTokens(const char *type) {
	// "const axList<axEntity *>" becomes axList, <, axEntity, *, >. Callers then find arrays and
	// pointers by the last token and templates by the second.
	std::vector<std::string> tokens;
	std::string current;
	auto flush = [&]() {
		if (!current.empty()) {
			// Qualifiers are dropped as whole words only, so "unsigned", or a name that merely
			// contains "const", stays.
			if (current != "const" && current != "mutable" && current != "class" && current != "struct" &&
				current != "union" && current != "volatile") {
				tokens.push_back(current);
			}
			current.clear();
		}
	};
	for (const char *s = type; *s; s++) {
		const char c = *s;
		if (c == ' ' || c == '\t') {
			flush();
		} else if (c == '*' || c == '[' || c == ']' || c == '<' || c == '>' || c == ',' || c == '&') {
			flush();
			tokens.emplace_back(1, c);
		} else if (c == ':' && s[1] == ':') {
			// Both colons stay within the token, so a scoped name such as axEntity::entityFlags_s
			// remains one.
			current += "::";
			s++;
		} else {
			current += c;
		}
	}
	flush();
	return tokens;
}

// The end is exclusive and cut to the list. With one blank between tokens, a type has one spelling
// however its table entry was spaced, which the comparisons of type names rely on.
std::string Join(const std::vector<std::string> &tokens, size_t first, size_t end) {
	std::string out;
	for (size_t i = first; i < end && i < tokens.size(); i++) {
		if (!out.empty()) {
			out += ' ';
		}
		out += tokens[i];
	}
	return out;
}

// The template argument after the type name: the tokens up to the
// matching ">", nested brackets kept so that the argument stays a type.
std::string TemplateArgument(const std::vector<std::string> &tokens) {
	if (tokens.size() < 2 || tokens[1] != "<") {
		return "";
	}
	// In "axList < axEntityPtr < axEntity > >" the depth goes 1, 2, 1, 0, and the tokens between
	// the outer pair give "axEntityPtr < axEntity >". Brackets that never close give an empty
	// text.
	int depth = 0;
	for (size_t i = 1; i < tokens.size(); i++) {
		if (tokens[i] == "<") {
			depth++;
		} else if (tokens[i] == ">" && --depth == 0) {
			return Join(tokens, 2, i);
		}
	}
	return "";
}

// A float as "%f" without trailing zeros and dot.
const char *FloatText(float value) {
	// "%f" always prints a dot for a finite number, so the zeros of 100.000000 are cut only as far
	// as "100." and then the dot goes. The result lies in a rotating buffer: use or copy it soon.
	char *text = axStr::FormatRotating("%f", value);
	char *end = text + std::strlen(text);
	while (end > text && end[-1] == '0') {
		*--end = '\0';
	}
	if (end > text && end[-1] == '.') {
		*--end = '\0';
	}
	return text;
}

// Looks at the first four bytes only. Smaller values never match, as a single byte of 205 may well
// be a real value.
bool AllCD(const void *ptr, int size) {
	if (size < 4) {
		return false;
	}
	const auto *bytes = static_cast<const uint8_t *>(ptr);
	return bytes[0] == 0xcd && bytes[1] == 0xcd && bytes[2] == 0xcd && bytes[3] == 0xcd;
}

// The type nested in the scope wins over a global one of the same name. Only these two are tried:
// for scope A::B and type T, A::B::T and then T, but not A::T.
const classTypeInfo_t *FindClassInScope(const char *scope, const char *type) {
	const std::string scoped = std::string(scope) + "::" + type;
	if (const classTypeInfo_t *info = axTypeInfoTools::FindClassInfo(scoped.c_str())) {
		return info;
	}
	return axTypeInfoTools::FindClassInfo(type);
}

const enumTypeInfo_t *FindEnumInScope(const char *scope, const char *type) {
	const std::string scoped = std::string(scope) + "::" + type;
	if (const enumTypeInfo_t *info = axTypeInfoTools::FindEnumInfo(scoped.c_str())) {
		return info;
	}
	return axTypeInfoTools::FindEnumInfo(type);
}

void WriteClass(void *object, const char *typeName, const char *prefix, bool belowPointer);

// Returns the bytes the variable takes, by which arrays and lists step to the next element, or -1
// when that is unknown. A varSize of -1 means the caller does not know the size either.
int WriteVariable(void *varPtr, int varSize, const char *varName, const char *varType, const char *scope,
	const char *prefix, const char *postfix, bool belowPointer);

// A list: its count and granularity, then each element.
int WriteList(void *varPtr, const char *varName, const char *varType, const std::string &elementType, const char *scope,
	const char *prefix, bool belowPointer) {
	// Every list has the same layout whatever it holds.
	auto *list = static_cast<axList<uint8_t> *>(varPtr);
	// The count is passed without an address, so a fill can never overwrite it.
	VariableAction(varName, varType, scope, prefix, ".num", axStr::FormatRotating("%d", list->Num()), nullptr, 0,
		false);
	// How a list grows is no state a save keeps: state files leave it out.
	if (walk.action != ACTION_WRITE_STATE && walk.action != ACTION_COMPARE) {
		VariableAction(varName, varType, scope, prefix, ".granularity",
			axStr::FormatRotating("%d", list->GetGranularity()), nullptr, 0, false);
	}
	uint8_t *element = list->Ptr();
	for (int i = 0; i < list->Num() && element; i++) {
		const std::string name = std::string(varName) + "[" + std::to_string(i) + "]";
		const int size = WriteVariable(element, -1, name.c_str(), elementType.c_str(), scope, prefix, "", belowPointer);
		// Without a size there is no way to find the next element, so the list ends here.
		if (size <= 0) {
			break;
		}
		element += size;
	}
	// The elements live behind the list's pointer, so this is the size for any element type.
	return static_cast<int>(sizeof(axList<uint8_t>));
}

// Pointers to what the tables know by another name than their type.
int WritePointer(void *varPtr, const char *varName, const std::vector<std::string> &tokens, const char *varType,
	const char *scope, const char *prefix, const char *postfix, bool belowPointer) {
	void *target = *static_cast<void **>(varPtr);
	// Tests the pointer's own bytes before anything follows it. The pointer's size is still
	// returned, so an array of pointers goes on to its next element.
	if (AllCD(varPtr, static_cast<int>(sizeof(void *)))) {
		axLib::common->Warning("%s%s::%s%s references uninitialized memory", prefix, scope, varName, postfix);
		return static_cast<int>(sizeof(void *));
	}
	if (!target) {
		VariableAction(varName, varType, scope, prefix, postfix, "<NULL>", varPtr, static_cast<int>(sizeof(void *)),
			false);
		return static_cast<int>(sizeof(void *));
	}
	// Drops the last "*", so "axEntity * *" leaves "axEntity *", still a pointer, which the branch
	// below hands back to WriteVariable.
	const std::vector<std::string> pointee(tokens.begin(), tokens.end() - 1);
	const std::string pointeeText = Join(pointee, 0, pointee.size());
	const char *pointeeName = pointee.empty() ? "" : pointee[0].c_str();
	if (pointee.size() > 1 && pointee.back() == "*") {
		if (AllCD(target, static_cast<int>(sizeof(void *)))) {
			axLib::common->Warning("%s%s::%s%s references uninitialized memory", prefix, scope, varName, postfix);
			return static_cast<int>(sizeof(void *));
		}
		// The value behind the pointer keeps the variable's name, and belowPointer keeps the walk
		// from opening up further objects from there.
		WriteVariable(target, -1, varName, pointeeText.c_str(), scope, prefix, postfix, true);
		return static_cast<int>(sizeof(void *));
	}
	std::string value;
	if (pointeeText == "axAnim") {
		value = static_cast<const axAnim *>(target)->Name();
	} else if (pointeeText == "axPhysics" || axTypeInfoTools::IsSubclassOf(pointeeName, "axPhysics")) {
		value = static_cast<const axClass *>(target)->GetClassname();
	} else if (axTypeInfoTools::IsSubclassOf(pointeeName, "axEntity")) {
		// Entities are named, not followed. They may point at each other, and following them could
		// go round without end.
		const axEntity *ent = static_cast<const axEntity *>(target);
		value = axStr::FormatRotating("entity %d: '%s'", ent->entityNumber, ent->GetName());
	} else if (pointeeText == "axMaterial" || pointeeText == "axSoundShader" ||
			   !axStr::CompareN(pointeeName, "axDecl", 6)) {
		value = static_cast<const axDecl *>(target)->GetName();
	} else if (pointeeText == "axUserInterface") {
		value = static_cast<const axUserInterface *>(target)->Name();
	} else if (pointeeText == "axRenderModel") {
		value = static_cast<const axRenderModel *>(target)->Name();
	} else if (!belowPointer && (pointeeText == "axAFBody" || pointeeText == "axAFTree" ||
									pointeeText == "axClipModel" ||
									axTypeInfoTools::IsSubclassOf(pointeeName, "axAFConstraint"))) {
		// These parts are opened up in place, but only one pointer deep: with belowPointer set,
		// such a pointer gets the "not listed" text below, so parts that refer to each other end
		// the walk.
		const std::string inner = std::string(prefix) + scope + "::" + varName + "->";
		WriteClass(target, pointeeName, inner.c_str(), true);
		return static_cast<int>(sizeof(void *));
	} else {
		// Even a type that is not handled gives a line, so written and compared states stay in
		// step.
		value = axStr::FormatRotating("<pointer type '%s' not listed>", pointeeText.c_str());
	}
	VariableAction(varName, varType, scope, prefix, postfix, value.c_str(), varPtr, static_cast<int>(sizeof(void *)),
		false);
	return static_cast<int>(sizeof(void *));
}

// The text of a number, vector or matrix type and its size, or false.
bool PlainValue(const void *p, const std::string &type, std::string &value, int &size) {
	const auto *b = static_cast<const uint8_t *>(p);
	// The argument only picks the type. Copying the bytes out avoids any demand on alignment, and
	// the size follows from the same type.
	auto as = [&](auto v) {
		std::memcpy(&v, p, sizeof(v));
		size = static_cast<int>(sizeof(v));
		return v;
	};
	if (type == "signed char") {
		value = std::to_string(as(int8_t()));
	} else if (type == "signed short") {
		value = std::to_string(as(int16_t()));
	} else if (type == "signed int" || type == "signed" || type == "int" || type == "dword" || type == "qhandle_t" ||
			   type == "cmHandle_t" || type == "unsigned int" || type == "int32_t" || type == "uint32_t") {
		// The unsigned 32-bit types are printed through a signed one, so 4294967295 shows as -1.
		value = std::to_string(as(int32_t()));
	} else if (type == "signed long" || type == "long") {
		value = std::to_string(as(long()));
	} else if (type == "unsigned long") {
		value = std::to_string(as(static_cast<unsigned long>(0)));
	} else if (type == "unsigned char" || type == "char" || type == "byte" || type == "bool" || type == "uint8_t") {
		// Characters and bools print as numbers: 'A' is 65 and true is 1.
		value = std::to_string(b[0]);
		size = 1;
	} else if (type == "unsigned short" || type == "word" || type == "uint16_t") {
		value = std::to_string(as(uint16_t()));
	} else if (type == "short" || type == "int16_t") {
		value = std::to_string(as(int16_t()));
	} else if (type == "float") {
		value = FloatText(as(0.0f));
	} else if (type == "double") {
		value = FloatText(static_cast<float>(as(0.0)));
	} else {
		struct floats_t {
			const char *name;
			int count;
		};
		static const floats_t floats[] = {{"axVec2", 2}, {"axVec3", 3}, {"axVec4", 4}, {"axVec5", 5},
			{"axVec6", 6}, {"axMat2", 4}, {"axMat3", 9}, {"axMat4", 16}, {"axMat5", 25}, {"axMat6", 36},
			{"axAngles", 3}, {"axQuat", 4}, {"axCQuat", 3}};
		// These types are read as a run of floats, so each must consist of exactly its count of
		// them: an axMat3 is 9 floats, 36 bytes.
		for (const floats_t &f : floats) {
			if (type == f.name) {
				value = axStr::FloatsToText(static_cast<const float *>(p), f.count, 8);
				size = f.count * static_cast<int>(sizeof(float));
				return true;
			}
		}
		if (type == "axBounds") {
			const axBounds &bounds = *static_cast<const axBounds *>(p);
			// A box whose minimum lies past its maximum on x is taken as holding nothing; the
			// other axes are not looked at.
			value = bounds[0].x > bounds[1].x
						? std::string("<cleared>")
						: std::string("(") + bounds[0].ToString(8) + ")-(" + bounds[1].ToString(8) + ")";
			size = static_cast<int>(sizeof(axBounds));
			return true;
		}
		return false;
	}
	return true;
}

// The overloads choose the format by type, so the templates below need no cases of their own. An
// unscoped enum also lands here, by promotion to int.
const char *MotionValue(int value) {
	return axStr::FormatRotating("%d", value);
}
const char *MotionValue(float value) {
	return FloatText(value);
}
const char *MotionValue(const axVec3 &value) {
	return value.ToString(8);
}
const char *MotionValue(const axAngles &value) {
	return value.ToString(8);
}

// The value is a copy because MotionValue returns rotating buffers, which may be used again before
// all the lines are put out. The postfix points at a literal and needs none.
struct motionLine_t {
	const char *postfix;
	std::string value;
};

template <class T> int MotionLines(const axExtrapolate<T> &e, std::vector<motionLine_t> &lines) {
	lines = {{".extrapolationType", MotionValue(e.GetExtrapolationType())}, {".startTime", MotionValue(e.GetStartTime())},
		{".duration", MotionValue(e.GetDuration())}, {".startValue", MotionValue(e.GetStartValue())},
		{".baseSpeed", MotionValue(e.GetBaseSpeed())}, {".speed", MotionValue(e.GetSpeed())}};
	return static_cast<int>(sizeof(e));
}
template <class T> int MotionLines(const axInterpolate<T> &e, std::vector<motionLine_t> &lines) {
	lines = {{".startTime", MotionValue(e.GetStartTime())}, {".duration", MotionValue(e.GetDuration())},
		{".startValue", MotionValue(e.GetStartValue())}, {".endValue", MotionValue(e.GetEndValue())}};
	return static_cast<int>(sizeof(e));
}
template <class T> int MotionLines(const axInterpolateAccelDecelLinear<T> &e, std::vector<motionLine_t> &lines) {
	// Not stored as such: it is what the two ramps leave of the duration. With 1000 in all, 200 to
	// speed up and 300 to slow down, 500 remain.
	const float linear = e.GetDuration() - e.GetAcceleration() - e.GetDeceleration();
	lines = {{".startTime", MotionValue(e.GetStartTime())}, {".accelTime", MotionValue(e.GetAcceleration())},
		{".linearTime", MotionValue(linear)}, {".decelTime", MotionValue(e.GetDeceleration())},
		{".startValue", MotionValue(e.GetStartValue())}, {".endValue", MotionValue(e.GetEndValue())}};
	return static_cast<int>(sizeof(e));
}

// The time curves of movers and physics, by their value type.
int WriteMotion(void *varPtr, const std::string &head, const std::string &argument, const char *varName,
	const char *varType, const char *scope, const char *prefix, const char *postfix) {
	std::vector<motionLine_t> lines;
	int size = -1;
	if (head == "axExtrapolate") {
		if (argument == "int") {
			size = MotionLines(*static_cast<const axExtrapolate<int> *>(varPtr), lines);
		} else if (argument == "float") {
			size = MotionLines(*static_cast<const axExtrapolate<float> *>(varPtr), lines);
		} else if (argument == "axVec3") {
			size = MotionLines(*static_cast<const axExtrapolate<axVec3> *>(varPtr), lines);
		} else if (argument == "axAngles") {
			size = MotionLines(*static_cast<const axExtrapolate<axAngles> *>(varPtr), lines);
		}
	} else if (head == "axInterpolate") {
		if (argument == "int") {
			size = MotionLines(*static_cast<const axInterpolate<int> *>(varPtr), lines);
		} else if (argument == "float") {
			size = MotionLines(*static_cast<const axInterpolate<float> *>(varPtr), lines);
		}
	} else if (head == "axInterpolateAccelDecelLinear") {
		if (argument == "float") {
			size = MotionLines(*static_cast<const axInterpolateAccelDecelLinear<float> *>(varPtr), lines);
		}
	}
	// The size is still -1 when no branch knew the pair of curve and value type. One line says so,
	// and the -1 ends an array or list around it.
	if (size < 0) {
		const std::string text = "<unknown template argument type '" + argument + "' for " + head + ">";
		VariableAction(varName, varType, scope, prefix, postfix, text.c_str(), nullptr, 0, false);
		return -1;
	}
	for (const motionLine_t &line : lines) {
		VariableAction(varName, varType, scope, prefix, line.postfix, line.value.c_str(), nullptr, 0, false);
	}
	return size;
}

int WriteVariable(void *varPtr, int varSize, const char *varName, const char *varType, const char *scope,
	const char *prefix, const char *postfix, bool belowPointer) {
	const std::vector<std::string> tokens = TypeTokens(varType);
	if (tokens.empty()) {
		return -1;
	}
	const std::string type = Join(tokens, 0, tokens.size());
	// The order of the tests matters. "axEntity * [ 4 ]" ends in "]" and is an array of pointers,
	// while "axList < axEntity * >" ends in ">" and is a list, not a pointer.
	if (tokens.back() == "]") {
		size_t open = tokens.size() - 1;
		while (open > 0 && tokens[open] != "[") {
			open--;
		}
		const std::string elementType = Join(tokens, 0, open);
		const std::string bound = Join(tokens, open + 1, tokens.size() - 1);
		char *end = nullptr;
		long count = std::strtol(bound.c_str(), &end, 10);
		// True only when the whole bound is a number. For the name of a constant strtol stops at
		// its first letter, and the count is worked out below.
		const bool counted = end && *end == '\0' && !bound.empty();
		auto *element = static_cast<uint8_t *>(varPtr);
		int total = 0;
		// A bound named by a constant: the member's size tells the count.
		for (long i = 0; !counted || i < count; i++) {
			const std::string name = std::string(varName) + "[" + std::to_string(i) + "]";
			const int size = WriteVariable(element, -1, name.c_str(), elementType.c_str(), scope, prefix, postfix,
				belowPointer);
			if (size <= 0) {
				return -1;
			}
			if (!counted && i == 0) {
				// The first element tells the size of each: a 48-byte member of 4-byte floats has
				// 12. Where the whole size is unknown, as in a nested array, just this one element
				// is walked.
				count = varSize > 0 ? varSize / size : 1;
			}
			element += size;
			total += size;
			if (!counted && i + 1 >= count) {
				break;
			}
		}
		return total;
	}
	if (tokens.back() == "*") {
		return WritePointer(varPtr, varName, tokens, varType, scope, prefix, postfix, belowPointer);
	}
	std::string value;
	int size = 0;
	const std::string &head = tokens[0];
	const std::string argument = TemplateArgument(tokens);
	// Comes before the class lookup, so a vector or matrix is one line with its numbers rather
	// than one line for each member.
	if (PlainValue(varPtr, type, value, size)) {
		VariableAction(varName, varType, scope, prefix, postfix, value.c_str(), varPtr, size, true);
		if (AllCD(varPtr, size)) {
			axLib::common->Warning("%s%s::%s%s uses uninitialized memory", prefix, scope, varName, postfix);
		}
		return size;
	}
	if (head == "axList") {
		return WriteList(varPtr, varName, varType, argument, scope, prefix, belowPointer);
	}
	if (head == "axStrList") {
		// axStrList has no template argument to read the element type from, so it is given here.
		return WriteList(varPtr, varName, varType, "axStr", scope, prefix, belowPointer);
	}
	if (head == "axStr") {
		const axStr &text = *static_cast<const axStr *>(varPtr);
		// Escaping keeps a string with line breaks on one line of the file, and a comparison
		// escapes the live string the same way before it matches them.
		VariableAction(varName, varType, scope, prefix, postfix, Escaped(text.Text()), varPtr, 0, false);
		return static_cast<int>(sizeof(axStr));
	}
	if (head == "axDict") {
		const axDict &dict = *static_cast<const axDict *>(varPtr);
		// An empty dictionary gets a line of its own, so that a comparison can tell it from one
		// that holds pairs.
		if (!dict.GetNumKeyVals()) {
			VariableAction(varName, varType, scope, prefix, postfix, "<empty>", nullptr, 0, false);
		}
		for (int i = 0; i < dict.GetNumKeyVals(); i++) {
			const axKeyValue *kv = dict.GetKeyVal(i);
			const std::string pair = std::string("'") + Escaped(kv->GetKey().Text()) + "'  '" +
									 Escaped(kv->GetValue().Text()) + "'";
			const std::string index = "[" + std::to_string(i) + "]";
			VariableAction(varName, varType, scope, prefix, index.c_str(), pair.c_str(),
				nullptr, 0, false);
		}
		return static_cast<int>(sizeof(axDict));
	}
	if (head == "axEntityPtr") {
		// Read as a handle to axEntity whatever its argument says, which needs all axEntityPtr
		// types to share one layout. A handle that gives no entity prints as "<NULL>".
		const auto &handle = *static_cast<const axEntityPtr<axEntity> *>(varPtr);
		const axEntity *ent = handle.GetEntity();
		VariableAction(varName, varType, scope, prefix, postfix,
			ent ? axStr::FormatRotating("entity %d: '%s'", ent->entityNumber, ent->GetName()) : "<NULL>", varPtr,
			0, false);
		return static_cast<int>(sizeof(axEntityPtr<axEntity>));
	}
	if (type == "axEntity::entityFlags_s" || (type == "entityFlags_s" && !std::strcmp(scope, "axEntity"))) {
		const auto &flags = *static_cast<const axEntity::entityFlags_s *>(varPtr);
		// The flags are spelled out by hand, one line each. A flag that is not in this list is
		// neither printed nor compared.
		const struct {
			const char *name;
			bool set;
		} bits[] = {{".notarget", flags.notarget}, {".noknockback", flags.noknockback},
			{".takedamage", flags.takedamage}, {".hidden", flags.hidden}, {".bindOrientated", flags.bindOrientated},
			{".solidForTeam", flags.solidForTeam}, {".forcePhysicsUpdate", flags.forcePhysicsUpdate},
			{".selected", flags.selected}, {".neverDormant", flags.neverDormant}, {".isDormant", flags.isDormant},
			{".hasAwakened", flags.hasAwakened}, {".networkSync", flags.networkSync}};
		for (const auto &bit : bits) {
			VariableAction(varName, varType, scope, prefix, bit.name, bit.set ? "true" : "false", nullptr, 0, false);
		}
		return static_cast<int>(sizeof(axEntity::entityFlags_s));
	}
	if (head == "axExtrapolate" || head == "axInterpolate" || head == "axInterpolateAccelDecelLinear" ||
		head == "axInterpolateAccelDecelSine") {
		return WriteMotion(varPtr, head, argument, varName, varType, scope, prefix, postfix);
	}
	if (const enumTypeInfo_t *info = FindEnumInScope(scope, type.c_str())) {
		// Reads and returns the size of an int, so an enum with a smaller underlying type must not
		// come this way.
		int number = 0;
		std::memcpy(&number, varPtr, sizeof(number));
		std::string name = std::to_string(number);
		// The first name with the value wins, and a value without a name stays a number. The null
		// tests end the search at the last entry or for an enum without a list.
		for (const enumValueInfo_t *v = info->values; v && v->name; v++) {
			if (v->value == number) {
				name = v->name;
				break;
			}
		}
		VariableAction(varName, varType, scope, prefix, postfix, name.c_str(), varPtr, static_cast<int>(sizeof(int)),
			true);
		return static_cast<int>(sizeof(int));
	}
	if (const classTypeInfo_t *info = FindClassInScope(scope, type.c_str())) {
		// Builds the path that the scope tests look at, such as "axAFEntity_Base::af." for the
		// member af.
		const std::string inner = std::string(prefix) + scope + "::" + varName + ".";
		// Passes the name the lookup found, which may be the scoped one, because WriteClass
		// searches for exactly that name.
		WriteClass(varPtr, info->typeName, inner.c_str(), belowPointer);
		return info->size;
	}
	const std::string unknown = "<unknown type '" + type + "'>";
	VariableAction(varName, varType, scope, prefix, postfix, unknown.c_str(), nullptr, 0, false);
	// With a size from the table an unknown member can still be stepped over; without one, -1 ends
	// the array or list around it.
	return varSize > 0 ? varSize : -1;
}

void WriteClass(void *object, const char *typeName, const char *prefix, bool belowPointer) {
	const classTypeInfo_t *info = axTypeInfoTools::FindClassInfo(typeName);
	if (!info) {
		return;
	}
	// Base classes come first and get the same object pointer, so every offset counts from the
	// start of the whole object. A class without a base has an empty superType, not a null one.
	if (info->superType[0]) {
		WriteClass(object, info->superType, prefix, belowPointer);
	}
	for (const classVariableInfo_t *var = info->variables; var->name; var++) {
		WriteVariable(static_cast<uint8_t *>(object) + var->offset, var->size, var->name, var->type, info->typeName,
			prefix, "", belowPointer);
	}
}

}

// Walks the table to its entry with a null name. Names must match exactly, including their case
// and any scope.
const classTypeInfo_t *axTypeInfoTools::FindClassInfo(const char *typeName) {
	for (const classTypeInfo_t *info = classTypeInfo; info->typeName; info++) {
		if (!std::strcmp(info->typeName, typeName)) {
			return info;
		}
	}
	return nullptr;
}

const enumTypeInfo_t *axTypeInfoTools::FindEnumInfo(const char *typeName) {
	for (const enumTypeInfo_t *info = enumTypeInfo; info->typeName; info++) {
		if (!std::strcmp(info->typeName, typeName)) {
			return info;
		}
	}
	return nullptr;
}

bool axTypeInfoTools::IsSubclassOf(const char *typeName, const char *superType) {
	std::string name = typeName;
	// A chain longer than the table is a loop in it.
	for (const classTypeInfo_t *info = classTypeInfo; info->typeName; info++) {
		// The step past a class without a base leaves an empty name: the chain has ended without
		// meeting superType.
		if (name.empty()) {
			return false;
		}
		// Tested before the lookup, so a class counts as its own subclass, and a chain may end at
		// a superType that the table itself does not hold.
		if (name == superType) {
			return true;
		}
		const classTypeInfo_t *found = FindClassInfo(name.c_str());
		if (!found) {
			axLib::common->Warning("super class %s not found", name.c_str());
			return false;
		}
		name = found->superType;
	}
	return false;
}

void axTypeInfoTools::PrintType(const void *typePtr, const char *typeName) {
	walk.action = ACTION_PRINT;
	WriteClass(const_cast<void *>(typePtr), typeName, "", false);
}

void axTypeInfoTools::WriteTypeToFile(axFile *fp, const void *typePtr, const char *typeName) {
	walk.action = ACTION_WRITE_FILE;
	walk.file = fp;
	WriteClass(const_cast<void *>(typePtr), typeName, "", false);
	walk.file = nullptr;
}

// The object is written to in spite of the const in the signature, so it must not be one that is
// truly const.
void axTypeInfoTools::InitTypeVariables(const void *typePtr, const char *typeName, int value) {
	walk.action = ACTION_FILL;
	walk.fillValue = value;
	WriteClass(const_cast<void *>(typePtr), typeName, "", false);
}

void axTypeInfoTools::WriteGameState(const char *fileName) {
	axFile *file = axLib::fileSystem->OpenFileWrite(fileName);
	if (!file) {
		axLib::common->Printf("couldn't open %s\n", fileName);
		return;
	}
	walk.action = ACTION_WRITE_STATE;
	walk.file = file;
	int count = 0;
	for (int i = 0; i < gameLocal.numEntities; i++) {
		axEntity *ent = gameLocal.entities[i];
		if (!ent) {
			continue;
		}
		// The slot number and class name are what CompareGameState reads back to find the same
		// entity, so the two formats must change together.
		file->WriteFloatString("\nentity %d %s {\n", i, ent->GetClassname());
		WriteClass(ent, ent->GetClassname(), "", false);
		file->WriteFloatString("}\n");
		count++;
	}
	walk.file = nullptr;
	// A close that failed has said so, and the old file stays.
	if (axLib::fileSystem->CloseFile(file)) {
		axLib::common->Printf("%d entities written\n", count);
	}
}

void axTypeInfoTools::CompareGameState(const char *fileName) {
	// Raw backslashes keep the two characters that Escaped wrote as they are, so they match the
	// escaped live value. The lexer stays quiet because the messages below report the problems.
	axLexer lexer(LEXER_RAW_BACKSLASH | LEXER_QUIET_ERRORS | LEXER_QUIET_WARNINGS);
	walk.differences = 0;
	if (!lexer.LoadFile(fileName)) {
		axLib::common->Printf("couldn't load %s\n", fileName);
		return;
	}
	walk.action = ACTION_COMPARE;
	walk.lexer = &lexer;
	axToken token;
	auto problem = [&](const char *fmt, int num) {
		axLib::common->Printf("file %s, line %d: %s\n", lexer.GetFileName(), lexer.GetLineNum(),
			axStr::FormatRotating(fmt, num));
	};
	while (lexer.ReadToken(&token) && token == "entity") {
		axToken number;
		if (!lexer.ExpectTokenType(TOKEN_NUMBER, NUMBER_INTEGER, &number)) {
			break;
		}
		const int num = number.IntValue();
		// Tested before the number is used as an index. The comparison stops here altogether
		// rather than go on to the next entity.
		if (num < 0 || num >= gameLocal.numEntities) {
			problem("entity number %d out of range", num);
			break;
		}
		// Cleared for each entity, so that a difference in one does not keep the next from being
		// compared.
		walk.differs = false;
		axEntity *ent = gameLocal.entities[num];
		axToken name;
		if (!lexer.ExpectTokenType(TOKEN_NAME, 0, &name)) {
			break;
		}
		if (!ent) {
			problem("entity %d is not spawned", num);
			// The opening brace has not been read yet, so the whole section is passed over and the
			// loop goes on at the next "entity".
			lexer.SkipBracedSection(true);
			continue;
		}
		if (name != ent->GetClassname()) {
			problem("entity %d has wrong type", num);
			lexer.SkipBracedSection(true);
			continue;
		}
		if (!lexer.ExpectTokenString("{")) {
			problem("entity %d missing leading {", num);
			break;
		}
		WriteClass(ent, ent->GetClassname(), "", false);
		// After a difference the rest of the entity's lines are still unread. Skipping to the
		// closing brace puts the lexer back in step for the next one.
		if (!lexer.SkipUntilString("}")) {
			problem("entity %d missing trailing }", num);
			break;
		}
	}
	// The lexer is a local of this function, so the shared state must not keep its address. The
	// breaks above all lead here as well.
	walk.lexer = nullptr;
}

// The result of the last CompareGameState, or 0 before the first. Entities that were missing or of
// the wrong type are printed there but not counted.
int axTypeInfoTools::NumStateDifferences() {
	return walk.differences;
}
