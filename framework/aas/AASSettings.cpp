// The build settings of a navigation file: defaults, the entity definition
// of a navigation type, the entity test, and the settings block of the text
// form.

#include <cctype>
#include <cmath>

#include "framework/Common.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/aas/AASFile.h"
#include "lib/text/Lexer.h"

namespace {

// One NaN or infinite component fails the whole vector. Comparisons with NaN are false, so a NaN
// box would otherwise let every entity through ValidForBounds.
bool IsFinite(const axVec3 &v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Sets a complete default configuration with one box, 32 units wide and 72 high, standing on its
// origin. FromParser overwrites only the keys it meets, so these values remain for those a
// settings block leaves out.
axAASSettings::axAASSettings()
	: numBoundingBoxes(1), usePatches(false), writeBrushMap(false), playerFlood(false), noOptimize(false),
	  allowSwimReachabilities(false), allowFlyReachabilities(false), fileExtension("aas48"), gravity(0.0f, 0.0f, -1066.0f),
	  maxStepHeight(14.0f), maxBarrierHeight(32.0f), maxWaterJumpHeight(20.0f), maxFallHeight(64.0f), minFloorCos(0.7f),
	  tt_barrierJump(100), tt_startCrouching(100), tt_waterJump(100), tt_startWalkOffLedge(100) {
	boundingBoxes[0] = axBounds(axVec3(-16.0f, -16.0f, 0.0f), axVec3(16.0f, 16.0f, 72.0f));
	for (int i = 1; i < MAX_AAS_BOUNDING_BOXES; i++) {
		boundingBoxes[i].Zero();
	}
	// Comes last because the direction and strength are computed from gravity.
	DeriveGravity();
}

// Splits gravity into a length and a unit direction, plus the opposite direction. The default (0 0
// -1066) gives 1066, (0 0 -1) and (0 0 1). It has to run after every change to gravity, or the
// derived members keep describing the old vector.
void axAASSettings::DeriveGravity() {
	gravityDir = gravity;
	gravityValue = gravityDir.Normalize();
	// A zero vector has no direction, so straight down is used and both direction members stay
	// unit vectors while the strength is 0.
	if (gravityValue == 0.0f) {
		gravityDir.Set(0.0f, 0.0f, -1.0f);
	}
	invGravityDir = -gravityDir;
}

// Accepts a non-empty name of letters, digits and underscores: "aas48" passes, "aas.48" does not.
// This also keeps quotes out of the quoted string that WriteToFile prints.
bool axAASSettings::ValidFileExtension(const char *extension) {
	if (extension[0] == '\0') {
		return false;
	}
	for (const char *c = extension; *c; c++) {
		// A negative char passed to isalnum is undefined behavior, hence the cast.
		if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_') {
			return false;
		}
	}
	return true;
}

// Fills the settings from an entity definition in which every key read here is required. The
// defaults handed to the getters do not make a key optional, because a missing one is reported
// through Error. The name serves only the messages, and noOptimize is left as it was.
bool axAASSettings::FromDict(const char *name, const axDict *dict) {
	axCommon *common = axLib::common;
	auto require = [common, name](bool found, const char *key) {
		if (!found) {
			common->Error("Missing '%s' in entityDef '%s'", key, name);
		}
	};
	// A value that is no finite number would be written into the compiled
	// file and followed by every reachability test.
	auto finite = [common, name, dict](bool isFinite, const char *key) {
		if (!isFinite) {
			common->Error("'%s' in entityDef '%s' is \"%s\", not a finite number", key, name, dict->GetString(key));
		}
	};
	// Both corners are read into a local box, so the member is assigned only after they have been
	// checked.
	axBounds bounds;
	require(dict->GetVector("mins", "0 0 0", bounds[0]), "mins");
	require(dict->GetVector("maxs", "0 0 0", bounds[1]), "maxs");
	finite(IsFinite(bounds[0]), "mins");
	finite(IsFinite(bounds[1]), "maxs");
	numBoundingBoxes = 1;
	boundingBoxes[0] = bounds;

	require(dict->GetBool("usePatches", "0", usePatches), "usePatches");
	require(dict->GetBool("writeBrushMap", "0", writeBrushMap), "writeBrushMap");
	require(dict->GetBool("playerFlood", "0", playerFlood), "playerFlood");
	require(dict->GetBool("allowSwimReachabilities", "0", allowSwimReachabilities), "allowSwimReachabilities");
	require(dict->GetBool("allowFlyReachabilities", "0", allowFlyReachabilities), "allowFlyReachabilities");

	const axKeyValue *extension = dict->FindKey("fileExtension");
	fileExtension = extension ? extension->GetValue().Text() : "";
	// A missing key is reported here, before the empty string standing in for it can fail the
	// extension test with a less fitting message.
	require(extension != nullptr, "fileExtension");
	if (!ValidFileExtension(fileExtension.Text())) {
		common->Error("fileExtension '%s' in entityDef '%s' holds more than letters, digits and '_'",
			fileExtension.Text(), name);
	}

	const bool hasGravity = dict->GetVector("gravity", "0 0 -1066", gravity);
	require(hasGravity, "gravity");
	// Tested before DeriveGravity, since normalizing an infinite vector would spread NaN into the
	// direction.
	finite(IsFinite(gravity), "gravity");
	DeriveGravity();

	// Each row ties a key to its member, so a new float setting added here gets both the presence
	// and the finiteness check.
	const struct {
		const char *key;
		float *value;
	} floatKeys[] = {{"maxStepHeight", &maxStepHeight}, {"maxBarrierHeight", &maxBarrierHeight},
		{"maxWaterJumpHeight", &maxWaterJumpHeight}, {"maxFallHeight", &maxFallHeight},
		{"minFloorCos", &minFloorCos}};
	for (const auto &key : floatKeys) {
		require(dict->GetFloat(key.key, "0", *key.value), key.key);
		finite(std::isfinite(*key.value), key.key);
	}

	require(dict->GetInt("tt_barrierJump", "0", tt_barrierJump), "tt_barrierJump");
	require(dict->GetInt("tt_startCrouching", "0", tt_startCrouching), "tt_startCrouching");
	require(dict->GetInt("tt_waterJump", "0", tt_waterJump), "tt_waterJump");
	require(dict->GetInt("tt_startWalkOffLedge", "0", tt_startWalkOffLedge), "tt_startWalkOffLedge");
	return true;
}

// Tests against the first bounding box only. Touching its sides is allowed: with the default box,
// a top at 72 fits and one at 73 does not.
bool axAASSettings::ValidForBounds(const axBounds &bounds) const {
	for (int i = 0; i < 3; i++) {
		if (bounds[0][i] < boundingBoxes[0][0][i] || bounds[1][i] > boundingBoxes[0][1][i]) {
			return false;
		}
	}
	return true;
}

// Decides whether an entity class uses this navigation type. False means it does not ask for it; a
// class that asks but is too large is an Error instead.
bool axAASSettings::ValidEntity(const char *classname) const {
	// With playerFlood these classes are accepted by name alone, without a declaration, a use_aas
	// key or a size check.
	if (playerFlood && (axStr::Compare(classname, "info_player_start") == 0 ||
						   axStr::Compare(classname, "info_player_deathmatch") == 0 ||
						   axStr::Compare(classname, "func_teleporter") == 0)) {
		return true;
	}
	const axDeclEntityDef *decl =
		static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_ENTITYDEF, classname, false));
	if (!decl) {
		return false;
	}
	const axKeyValue *use = decl->dict.FindKey("use_aas");
	// The use_aas value has to equal the file extension, ignoring case.
	if (!use || axStr::CompareNoCase(use->GetValue().Text(), fileExtension.Text()) != 0) {
		return false;
	}
	axBounds bounds;
	if (decl->dict.GetVector("mins", "0 0 0", bounds[0])) {
		decl->dict.GetVector("maxs", "0 0 0", bounds[1]);
	} else {
		axVec3 size;
		if (decl->dict.GetVector("size", "0 0 0", size)) {
			// A size is centered in x and y but starts at the origin in z: "32 32 72" gives (-16
			// -16 0) to (16 16 72), exactly the default box.
			bounds[0].Set(size.x * -0.5f, size.y * -0.5f, 0.0f);
			bounds[1].Set(size.x * 0.5f, size.y * 0.5f, size.z);
		} else {
			// A class without dimensions counts as a point at its origin.
			bounds.Zero();
		}
	}
	if (!ValidForBounds(bounds)) {
		axLib::common->Error("%s cannot use %s\n", classname, fileExtension.Text());
	}
	return true;
}

namespace {

// Reports the failure through the lexer, whose flags decide whether it is an
// error or (in a loaded file) a warning; the block then fails.
template <typename... Args> bool Fail(axLexer &src, const char *fmt, Args... args) {
	src.Error(fmt, args...);
	return false;
}

// "=" then an integer.
bool ReadAssignedInt(axLexer &src, int &value) {
	// A missing "=" fails before any value is read, so the member keeps its old value.
	if (!src.ExpectTokenString("=")) {
		return false;
	}
	value = src.ParseInt();
	return true;
}

bool ReadAssignedFloat(axLexer &src, float &value) {
	if (!src.ExpectTokenString("=")) {
		return false;
	}
	// Whether the number is finite is left to the caller, who knows the key to name in the
	// message.
	value = src.ParseFloat();
	return true;
}

} // namespace

// Reads the block that WriteToFile writes, with its keys in any order. Values go straight into the
// members, so a block that fails halfway leaves the earlier ones changed.
bool axAASSettings::FromParser(axLexer &src) {
	if (!src.ExpectTokenString("{")) {
		return false;
	}
	// Each pointer array runs parallel to its name array, so an entry has to be added at the same
	// position in both.
	bool *const flags[] = {&usePatches, &writeBrushMap, &playerFlood, &allowSwimReachabilities,
		&allowFlyReachabilities};
	const char *const flagNames[] = {"usePatches", "writeBrushMap", "playerFlood", "allowSwimReachabilities",
		"allowFlyReachabilities"};
	float *const floats[] = {&maxStepHeight, &maxBarrierHeight, &maxWaterJumpHeight, &maxFallHeight, &minFloorCos};
	const char *const floatNames[] = {"maxStepHeight", "maxBarrierHeight", "maxWaterJumpHeight", "maxFallHeight",
		"minFloorCos"};
	int *const ints[] = {&tt_barrierJump, &tt_startCrouching, &tt_waterJump, &tt_startWalkOffLedge};
	const char *const intNames[] = {"tt_barrierJump", "tt_startCrouching", "tt_waterJump", "tt_startWalkOffLedge"};

	axToken token;
	while (src.ReadToken(&token) && token != "}") {
		if (token == "bboxes") {
			// The boxes listed replace the current ones instead of adding to them.
			numBoundingBoxes = 0;
			if (!src.ExpectTokenString("{")) {
				return false;
			}
			for (;;) {
				if (!src.ReadToken(&token)) {
					return Fail(src, "end of file in the bounding boxes");
				}
				if (token == "}") {
					break;
				}
				// The token just read is the opening "(" of a box, which Parse1DMatrix needs to
				// see again.
				src.unreadToken(&token);
				// Tested before the reference below is taken, so it cannot point past the array.
				if (numBoundingBoxes >= MAX_AAS_BOUNDING_BOXES) {
					return Fail(src, "too many bounding boxes");
				}
				axBounds &box = boundingBoxes[numBoundingBoxes];
				if (!src.Parse1DMatrix(3, box[0].ToFloatPtr()) || !src.ExpectTokenString("-") ||
					!src.Parse1DMatrix(3, box[1].ToFloatPtr())) {
					return false;
				}
				if (!IsFinite(box[0]) || !IsFinite(box[1])) {
					return Fail(src, "bounding box (%s)-(%s) is not finite", box[0].ToString(), box[1].ToString());
				}
				// Counted only once both corners have been read and found finite, so a rejected
				// box is never part of the list.
				numBoundingBoxes++;
			}
			continue;
		}
		bool known = false;
		// One index serves all three tables. The integer table has four entries, hence its own
		// bound; both numbers have to follow when a table grows.
		for (int i = 0; i < 5 && !known; i++) {
			if (token == flagNames[i]) {
				int value = 0;
				if (!ReadAssignedInt(src, value)) {
					return false;
				}
				*flags[i] = value != 0;
				known = true;
			} else if (token == floatNames[i]) {
				if (!ReadAssignedFloat(src, *floats[i])) {
					return false;
				}
				if (!std::isfinite(*floats[i])) {
					return Fail(src, "%s %g is not a finite number", floatNames[i], *floats[i]);
				}
				known = true;
			} else if (i < 4 && token == intNames[i]) {
				if (!ReadAssignedInt(src, *ints[i])) {
					return false;
				}
				known = true;
			}
		}
		if (known) {
			continue;
		}
		if (token == "fileExtension") {
			src.ExpectTokenString("=");
			src.ExpectTokenType(TOKEN_STRING, 0, &token);
			if (!ValidFileExtension(token.Text())) {
				return Fail(src, "fileExtension \"%s\" holds more than letters, digits and '_'", token.Text());
			}
			fileExtension = token;
		} else if (token == "gravity") {
			if (src.ExpectTokenString("=")) {
				src.Parse1DMatrix(3, gravity.ToFloatPtr());
			}
			if (!IsFinite(gravity)) {
				return Fail(src, "gravity (%s) is not finite", gravity.ToString());
			}
			// Without this the derived members would still belong to the gravity held before the
			// block.
			DeriveGravity();
		} else {
			// Unlike the failures above, an unknown key does not end the block here; the loop goes
			// on with the next token.
			src.Error("invalid token '%s'", token.Text());
		}
	}
	// Reached by an empty "bboxes" list; leaving the key out keeps the earlier count.
	if (numBoundingBoxes < 1) {
		src.Error("no valid bounding box");
	}
	return true;
}

// Loads a settings file of its own: the word "settings" and then the same block as in the
// navigation file. Failures are reported through Error, and the result is always true.
bool axAASSettings::FromFile(const axStr &fileName) {
	axCommon *common = axLib::common;
	axLexer src(LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES);
	common->Printf("loading %s\n", fileName.Text());
	if (!src.LoadFile(fileName.Text())) {
		common->Error("WARNING: couldn't load %s\n", fileName.Text());
	}
	axToken token;
	if (!src.ReadToken(&token) || token != "settings") {
		common->Error("%s is not a settings file", fileName.Text());
	}
	if (!FromParser(src)) {
		common->Error("failed to parse %s", fileName.Text());
	}
	return true;
}

// The keys must match the names FromParser knows, as an unknown one is an error there. The derived
// gravity members are left out because reading gravity computes them again.
bool axAASSettings::WriteToFile(axFile *fp) const {
	fp->WriteFloatString("{\n");
	fp->WriteFloatString("\tbboxes\n\t{\n");
	for (int i = 0; i < numBoundingBoxes; i++) {
		const axBounds &box = boundingBoxes[i];
		// The "-" between the two corners is required by the reader.
		fp->WriteFloatString("\t\t(%f %f %f)-(%f %f %f)\n", box[0].x, box[0].y, box[0].z, box[1].x, box[1].y, box[1].z);
	}
	fp->WriteFloatString("\t}\n");
	fp->WriteFloatString("\tusePatches = %d\n", usePatches);
	fp->WriteFloatString("\twriteBrushMap = %d\n", writeBrushMap);
	fp->WriteFloatString("\tplayerFlood = %d\n", playerFlood);
	fp->WriteFloatString("\tallowSwimReachabilities = %d\n", allowSwimReachabilities);
	fp->WriteFloatString("\tallowFlyReachabilities = %d\n", allowFlyReachabilities);
	fp->WriteFloatString("\tfileExtension = \"%s\"\n", fileExtension.Text());
	fp->WriteFloatString("\tgravity = (%f %f %f)\n", gravity.x, gravity.y, gravity.z);
	fp->WriteFloatString("\tmaxStepHeight = %f\n", maxStepHeight);
	fp->WriteFloatString("\tmaxBarrierHeight = %f\n", maxBarrierHeight);
	fp->WriteFloatString("\tmaxWaterJumpHeight = %f\n", maxWaterJumpHeight);
	fp->WriteFloatString("\tmaxFallHeight = %f\n", maxFallHeight);
	fp->WriteFloatString("\tminFloorCos = %f\n", minFloorCos);
	fp->WriteFloatString("\ttt_barrierJump = %d\n", tt_barrierJump);
	fp->WriteFloatString("\ttt_startCrouching = %d\n", tt_startCrouching);
	fp->WriteFloatString("\ttt_waterJump = %d\n", tt_waterJump);
	fp->WriteFloatString("\ttt_startWalkOffLedge = %d\n", tt_startWalkOffLedge);
	fp->WriteFloatString("}\n");
	return true;
}
