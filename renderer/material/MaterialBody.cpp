// The material-level keywords of a material's text and what runs when its
// body ends: implicit stages, stage order and the cull and texgen checks.

#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/UserInterface.h"
#include "lib/text/Lexer.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/material/MaterialParsingData.h"

namespace {

// Short name for the keyword test used throughout this file; braces are compared with == instead.
constexpr auto Is = MaterialKeyword;

// What one surface keyword does. The surfaceFlags field holds either a surface type, 1 to 15 in
// the low four bits, or a flag from 0x10 upwards, so the two kinds never overlap.
struct infoParm_t {
	const char *name;
	bool clearSolid;
	int surfaceFlags;
	int contents;
};

// Contents add up, while clearSolid removes the solid bit, so the order in the text counts:
// "nonsolid" then "solid" ends up solid, the reverse does not. The row for "nonsolid" has no bits
// of its own and works through clearSolid alone.
const infoParm_t infoParms[] = {
	{"solid", false, 0, CONTENTS_SOLID},
	{"water", true, 0, CONTENTS_WATER},
	{"playerclip", false, 0, CONTENTS_PLAYERCLIP},
	{"monsterclip", false, 0, CONTENTS_MONSTERCLIP},
	{"moveableclip", false, 0, CONTENTS_MOVEABLECLIP},
	{"ikclip", false, 0, CONTENTS_IKCLIP},
	{"blood", false, 0, CONTENTS_BLOOD},
	{"trigger", false, 0, CONTENTS_TRIGGER},
	{"aassolid", false, 0, CONTENTS_AAS_SOLID},
	{"aasobstacle", false, 0, CONTENTS_AAS_OBSTACLE},
	{"flashlight_trigger", false, 0, CONTENTS_FLASHLIGHT_TRIGGER},
	{"nonsolid", true, 0, 0},
	{"nullNormal", false, SURF_NULLNORMAL, 0},
	{"areaportal", true, 0, CONTENTS_AREAPORTAL},
	{"qer_nocarve", true, 0, CONTENTS_NOCARVE},
	{"discrete", true, SURF_DISCRETE, 0},
	{"noFragment", false, SURF_NOFRAGMENT, 0},
	{"slick", false, SURF_SLICK, 0},
	{"collision", false, SURF_COLLISION, 0},
	{"noimpact", false, SURF_NOIMPACT, 0},
	{"nodamage", false, SURF_NODAMAGE, 0},
	{"ladder", false, SURF_LADDER, 0},
	{"nosteps", false, SURF_NOSTEPS, 0},
	{"metal", false, SURFTYPE_METAL, 0},
	{"stone", false, SURFTYPE_STONE, 0},
	{"flesh", false, SURFTYPE_FLESH, 0},
	{"wood", false, SURFTYPE_WOOD, 0},
	{"cardboard", false, SURFTYPE_CARDBOARD, 0},
	{"liquid", false, SURFTYPE_LIQUID, 0},
	{"glass", false, SURFTYPE_GLASS, 0},
	{"plastic", false, SURFTYPE_PLASTIC, 0},
	{"ricochet", false, SURFTYPE_RICOCHET, 0},
	{"surftype10", false, SURFTYPE_10, 0},
	{"surftype11", false, SURFTYPE_11, 0},
	{"surftype12", false, SURFTYPE_12, 0},
	{"surftype13", false, SURFTYPE_13, 0},
	{"surftype14", false, SURFTYPE_14, 0},
	{"surftype15", false, SURFTYPE_15, 0},
};
// A new row needs this number raised with it.
static_assert(sizeof(infoParms) / sizeof(infoParms[0]) == 38, "one row per surface parameter");

struct sortName_t {
	const char *name;
	materialSort_t sort;
};

// SS_GUI and SS_BAD have no name here; ParseSort still accepts their numbers.
const sortName_t sortNames[] = {
	{"subview", SS_SUBVIEW},
	{"opaque", SS_OPAQUE},
	{"portalSky", SS_PORTAL_SKY},
	{"decal", SS_DECAL},
	{"far", SS_FAR},
	{"medium", SS_MEDIUM},
	{"close", SS_CLOSE},
	{"almostNearest", SS_ALMOST_NEAREST},
	{"nearest", SS_NEAREST},
	{"postProcess", SS_POST_PROCESS},
};

// The texts of implicit and shorthand stages are the engine's own: no long
// literals or backslash joins to allow.
const int STAGE_TEXT_LEXER_FLAGS = LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH |
	LEXER_PATH_NAMES;

} // namespace

// Applies the row that matches and returns true, or returns false with nothing changed so that
// ParseMaterial tries its other keywords. It reads no further tokens, as surface keywords take no
// arguments.
bool axMaterial::CheckSurfaceParm(const axToken &token) {
	for (const infoParm_t &parm : infoParms) {
		if (!Is(token, parm.name)) {
			continue;
		}
		// Without the clearing, "stone" after "metal" would give 1 | 2 = 3, which is flesh. A
		// plain flag skips it and keeps the type: "slick" after "metal" gives 0x1 | 0x20 = 0x21.
		if (parm.surfaceFlags & SURF_TYPE_MASK) {
			// A surface type replaces the one before.
			surfaceFlags &= ~SURF_TYPE_MASK;
		}
		surfaceFlags |= parm.surfaceFlags;
		contentFlags |= parm.contents;
		// On fresh defaults "water" turns 0x1 into 0x5 and then, here, into 0x4.
		if (parm.clearSolid) {
			contentFlags &= ~CONTENTS_SOLID;
		}
		return true;
	}
	return false;
}

void axMaterial::ParseSort(axLexer &src) {
	axToken token;
	if (!src.ReadTokenOnLine(&token)) {
		src.Warning("missing sort parameter");
		SetDefaulted();
		return;
	}
	for (const sortName_t &name : sortNames) {
		if (Is(token, name.name)) {
			sort = name.sort;
			return;
		}
	}
	// Any number is allowed, so "sort 2.5" draws between SS_DECAL and SS_FAR. A word that is
	// neither a name nor a number becomes 0, the value of SS_OPAQUE.
	sort = static_cast<float>(std::atof(token.Text()));
}

// Each deform type takes its own arguments: none for sprite, tube and eyeBall, one expression for
// flare, expand and move, a declaration name for the particles, and a table name with three
// expressions for turbulent. What ParseExpression returns is a register index, so deformRegisters
// tells where a value will be found and not the value itself.
void axMaterial::ParseDeform(axLexer &src) {
	axToken token;
	if (!src.ReadToken(&token)) {
		return;
	}
	if (Is(token, "sprite") || Is(token, "tube") || Is(token, "flare")) {
		deform = Is(token, "sprite") ? DFRM_SPRITE : Is(token, "tube") ? DFRM_TUBE : DFRM_FLARE;
		// This is not final: CheckCullAndTexgens turns it into front-sided with created back sides
		// if a stage is lit or has a texgen.
		cullType = CT_TWO_SIDED;
		materialFlags |= MF_NOSHADOWS;
		if (deform == DFRM_FLARE) {
			deformRegisters[0] = ParseExpression(src);
		}
		return;
	}
	if (Is(token, "expand") || Is(token, "move")) {
		deform = Is(token, "expand") ? DFRM_EXPAND : DFRM_MOVE;
		deformRegisters[0] = ParseExpression(src);
		return;
	}
	if (Is(token, "eyeBall")) {
		deform = DFRM_EYEBALL;
		return;
	}
	// The type is remembered in flags because reading the name below overwrites the token.
	const bool particle = Is(token, "particle");
	const bool particle2 = Is(token, "particle2");
	const bool turbulent = Is(token, "turbulent");
	if (!particle && !particle2 && !turbulent) {
		src.Warning("Bad deform type '%s'", token.Text());
		SetDefaulted();
		return;
	}
	deform = particle ? DFRM_PARTICLE : particle2 ? DFRM_PARTICLE2 : DFRM_TURB;
	if (!src.ReadToken(&token)) {
		src.Warning("deform particle missing particle name");
		SetDefaulted();
		return;
	}
	if (!turbulent) {
		deformDecl = declManager->FindType(DECL_PARTICLE, token.Text(), true);
		return;
	}
	deformDecl = declManager->FindType(DECL_TABLE, token.Text(), true);
	// The three expressions must follow the table name in this order; the fourth register keeps
	// its default of 0.
	for (int i = 0; i < 3; i++) {
		deformRegisters[i] = ParseExpression(src);
	}
}

// The text gives seconds and the fields hold milliseconds, so times of 15 and 5 are stored as
// 15000 and 5000. The two groups of four numbers after them are the start and end colours.
void axMaterial::ParseDecalInfo(axLexer &src) {
	decalInfo.stayTime = static_cast<int>(src.ParseFloat() * 1000.0f);
	decalInfo.fadeTime = static_cast<int>(src.ParseFloat() * 1000.0f);
	float start[4];
	float end[4];
	src.Parse1DMatrix(4, start);
	src.Parse1DMatrix(4, end);
	for (int i = 0; i < 4; i++) {
		decalInfo.start[i] = start[i];
		decalInfo.end[i] = end[i];
	}
}

// Turns a one-line keyword into stage text and runs it through ParseStage, so shorthand and
// written stages are built by the same code. For "diffusemap" and "_white" the text is "blend
// diffusemap", "map _white" and "}". There is no opening brace, since ParseStage expects it to
// have been read. The separate lexer leaves the position in the material's own text untouched.
void axMaterial::ParseShorthandStage(const char *blend, const char *lexerName, const char *image,
	int defaultRepeat) {
	axStr text;
	axStr::Format(text, "blend %s\nmap %s\n}\n", blend, image);
	axLexer stageSrc(text.Text(), text.Length(), lexerName, STAGE_TEXT_LEXER_FLAGS);
	ParseStage(stageSrc, defaultRepeat);
}

// Reads keywords until the closing brace or until something defaults the material. Most keywords
// just set a field, so the last one written wins. Stages collect in the parsing data and are
// completed, sorted and checked only when the brace is reached.
void axMaterial::ParseMaterial(axLexer &src) {
	numOps = 0;
	// The first registers are reserved for the predefined inputs, so those made by expressions
	// have to start after them.
	numRegisters = EXP_REG_NUM_PREDEFINED;
	numStages = 0;
	// Applies to the stages that come after the keyword; a "clamp" written below a stage does not
	// change that stage.
	int defaultRepeat = TR_REPEAT;

	axToken token;
	// Tested before each token, so a helper that calls SetDefaulted needs no return code to stop
	// the parse.
	while (!ParsingDefaulted()) {
		// The text ran out before the closing brace, so the material is incomplete and is
		// defaulted.
		if (!src.ReadToken(&token)) {
			SetDefaulted();
			break;
		}
		if (token == "}") {
			// The order matters. An added flat bump map lands at the end of the list and has to be
			// sorted ahead of its diffuse map, and the cull check must see added stages too, as
			// they are lit.
			AddImplicitStages();
			SortInteractionStages();
			CheckCullAndTexgens();
			break;
		}
		if (Is(token, "qer_editorimage")) {
			editorImageName = src.ReadTokenOnLine(&token) ? token.Text() : "";
			// An image program may have more tokens on this line; left unread, they would be taken
			// for unknown keywords and default the material.
			src.SkipRestOfLine();
		} else if (Is(token, "description")) {
			desc = src.ReadTokenOnLine(&token) ? token.Text() : "";
		} else if (CheckSurfaceParm(token)) {
		} else if (Is(token, "polygonOffset")) {
			materialFlags |= MF_POLYGONOFFSET;
			// The keyword alone means an offset of 1.
			polygonOffset = src.ReadTokenOnLine(&token) ? static_cast<float>(token.FloatValue()) : 1.0f;
		} else if (Is(token, "noShadows")) {
			materialFlags |= MF_NOSHADOWS;
		} else if (Is(token, "noSelfShadow")) {
			materialFlags |= MF_NOSELFSHADOW;
		} else if (Is(token, "noPortalFog")) {
			materialFlags |= MF_NOPORTALFOG;
		} else if (Is(token, "forceShadows")) {
			materialFlags |= MF_FORCESHADOWS;
		} else if (Is(token, "suppressInSubview")) {
			suppressInSubview = true;
		} else if (Is(token, "portalSky")) {
			portalSky = true;
		} else if (Is(token, "noOverlays")) {
			allowOverlays = false;
		} else if (Is(token, "forceOverlays")) {
			parsingData->forceOverlays = true;
		} else if (Is(token, "translucent")) {
			coverage = MC_TRANSLUCENT;
		} else if (Is(token, "forceOpaque")) {
			coverage = MC_OPAQUE;
		} else if (Is(token, "clamp")) {
			defaultRepeat = TR_CLAMP;
		} else if (Is(token, "zeroclamp") || Is(token, "alphazeroclamp")) {
			// Both clamp to zero at material level; only a stage asks for zero alpha.
			defaultRepeat = TR_CLAMP_TO_ZERO;
		} else if (Is(token, "twoSided") || Is(token, "backSided")) {
			cullType = Is(token, "twoSided") ? CT_TWO_SIDED : CT_BACK_SIDED;
			materialFlags |= MF_NOSHADOWS;
		} else if (Is(token, "fogLight")) {
			fogLight = true;
		} else if (Is(token, "blendLight")) {
			blendLight = true;
		} else if (Is(token, "ambientLight")) {
			ambientLight = true;
		} else if (Is(token, "noFog")) {
			noFog = true;
		} else if (Is(token, "unsmoothedTangents")) {
			unsmoothedTangents = true;
		} else if (Is(token, "mirror")) {
			sort = SS_SUBVIEW;
			coverage = MC_OPAQUE;
		} else if (Is(token, "lightFalloffImage")) {
			const char *program = ReadImageProgram(src);
			// The clamp is fixed here, so the material's own repeat keyword has no effect on the
			// falloff image.
			lightFalloffImage = imageManager->ImageFromFile(program, TF_DEFAULT, false, TR_CLAMP, TD_DEFAULT);
		} else if (Is(token, "guisurf")) {
			if (!src.ReadTokenOnLine(&token)) {
				// A "guisurf" with nothing after it on the line is ignored and does not default
				// the material.
				continue;
			}
			if (Is(token, "entity")) {
				entityGui = 1;
			} else if (Is(token, "entity2")) {
				entityGui = 2;
			} else if (Is(token, "entity3")) {
				entityGui = 3;
			} else {
				gui = uiManager->FindGui(token.Text(), true, false, false);
			}
		} else if (Is(token, "sort")) {
			ParseSort(src);
		} else if (Is(token, "spectrum")) {
			spectrum = src.ReadTokenOnLine(&token) ? std::atoi(token.Text()) : 0;
		} else if (Is(token, "deform")) {
			ParseDeform(src);
		} else if (Is(token, "decalInfo")) {
			ParseDecalInfo(src);
		} else if (Is(token, "renderbump")) {
			src.ParseRestOfLine(renderBump);
		} else if (Is(token, "diffusemap") || Is(token, "specularmap") || Is(token, "bumpmap")) {
			// Lowercased because the word goes into the generated stage text as the blend name and
			// also names the lexer.
			axStr keyword(token);
			keyword.ToLower();
			const char *program = ReadImageProgram(src);
			ParseShorthandStage(keyword.Text(), keyword.Text(), program, defaultRepeat);
		} else if (Is(token, "DECAL_MACRO")) {
			// Stands for several keywords at once: a polygon offset of 1, no shadows, discrete,
			// decal sort and nonsolid. Keywords after it can still change these, such as a later
			// "sort".
			polygonOffset = 1.0f;
			materialFlags |= MF_POLYGONOFFSET | MF_NOSHADOWS;
			surfaceFlags |= SURF_DISCRETE;
			sort = SS_DECAL;
			contentFlags &= ~CONTENTS_SOLID;
		} else if (token == "{") {
			ParseStage(src, defaultRepeat);
		} else {
			axLib::common->Warning("unknown general material parameter '%s' in '%s'", token.Text(), GetName());
			// One unknown word gives up the whole material; the loop test ends the parse before
			// the next token.
			SetDefaulted();
		}
	}
}

// Completes a material that has only part of a light interaction. A lone diffuse or specular map
// gets the "_flat" bump map, and a lone bump map gets a "_white" diffuse map. A bump map beside a
// reflection stage gets nothing, as the reflection already makes use of it.
void axMaterial::AddImplicitStages() {
	const shaderStage_t *parseStages = parsingData->parseStages;
	bool hasBump = false;
	bool hasDiffuse = false;
	bool hasSpecular = false;
	bool hasReflection = false;
	for (int i = 0; i < numStages; i++) {
		hasBump |= parseStages[i].lighting == SL_BUMP;
		hasDiffuse |= parseStages[i].lighting == SL_DIFFUSE;
		hasSpecular |= parseStages[i].lighting == SL_SPECULAR;
		hasReflection |= parseStages[i].texture.texgen == TG_REFLECT_CUBE;
	}
	// Taking this once is enough because at most one stage is added: the bump branch goes on only
	// with a diffuse or specular map present, and that rules out the white diffuse map below.
	const bool room = numStages < MAX_SHADER_STAGES;
	if (!hasBump) {
		// Interaction stages need a normal map; ambient-only materials get nothing.
		if ((!hasDiffuse && !hasSpecular) || !room) {
			return;
		}
		ParseShorthandStage("bumpmap", "bumpmap", "_flat", TR_REPEAT);
	}
	if (room && !hasDiffuse && !hasSpecular && !hasReflection) {
		ParseShorthandStage("diffusemap", "diffusemap", "_white", TR_REPEAT);
	}
}

// Puts the stages of each interaction in the order of the stageLighting_t values, which therefore
// must not be rearranged. For bump, specular, diffuse, bump, diffuse the first group is stages 0
// to 2 and becomes bump, diffuse, specular; the second group, 3 and 4, is already in order.
void axMaterial::SortInteractionStages() {
	shaderStage_t *parseStages = parsingData->parseStages;
	for (int i = 0; i < numStages;) {
		// A group runs to the next bump map; leading non-bump stages join the first one.
		int j = i + 1;
		while (j < numStages && !(parseStages[j].lighting == SL_BUMP && parseStages[i].lighting == SL_BUMP)) {
			j++;
		}
		// Stable: ambient, bump, diffuse, specular.
		for (int pass = 1; pass < j - i; pass++) {
			for (int k = i; k < j - pass; k++) {
				// The strict comparison keeps equal stages as written, so two ambient passes still
				// draw in the author's order.
				if (parseStages[k].lighting > parseStages[k + 1].lighting) {
					// Whole stages are copied, including the pointers to their video and programs;
					// after the swap each pointer is again held by one slot only.
					const shaderStage_t swap = parseStages[k];
					parseStages[k] = parseStages[k + 1];
					parseStages[k + 1] = swap;
				}
			}
		}
		// Since j is at least i + 1, each round moves on and the loop ends.
		i = j;
	}
}

// Settles two things that depend on the full list of stages. It reads the stages without changing
// them; only cullType and shouldCreateBackSides may change.
void axMaterial::CheckCullAndTexgens() {
	const shaderStage_t *parseStages = parsingData->parseStages;
	if (cullType == CT_TWO_SIDED) {
		// Lit or generated stages need real back faces for their tangents.
		for (int i = 0; i < numStages; i++) {
			// One such stage is enough. A "twoSided" material with a diffuse map becomes
			// front-sided with created back sides, while one with only plain ambient stages stays
			// two-sided. The MF_NOSHADOWS flag set by the keyword remains in both cases.
			if (parseStages[i].lighting != SL_AMBIENT || parseStages[i].texture.texgen != TG_EXPLICIT) {
				cullType = CT_FRONT_SIDED;
				shouldCreateBackSides = true;
				break;
			}
		}
	}
	// Holds the first generated texgen found. Repeating the same one is fine; a different one is
	// reported once and the material is kept, though it has a single set of texGenRegisters for
	// all its stages.
	texgen_t texgen = TG_EXPLICIT;
	for (int i = 0; i < numStages; i++) {
		const texgen_t stageTexgen = parseStages[i].texture.texgen;
		if (stageTexgen == TG_EXPLICIT) {
			continue;
		}
		if (texgen == TG_EXPLICIT) {
			texgen = stageTexgen;
		} else if (stageTexgen != texgen) {
			axLib::common->Warning("material '%s' has multiple stages with a texgen", GetName());
			break;
		}
	}
}
